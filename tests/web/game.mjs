// The game in a paced page (index.html?paced) as a player meets it through the test hook: what
// is on show, taps (or clicks) on what is offered, fingers held on the on-screen driving
// controls. Shared by the browser tests that play the web build.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { it } from 'node:test';

import { decode } from './picture.mjs';

export const kMostFrames = 60 * 120;   // far more than any wait takes: only a fault runs into it

export class Game {
  // `press(x, y)` is the player's tap or click (a finger by default); pictures go to `pictures`.
  constructor(tab, { pictures = '.', press = (x, y) => tab.fingers.tap(x, y) } = {}) {
    this.tab = tab;
    this.pictures = pictures;
    this.press = press;
    this.now = null;
  }
  async start() {
    await this.tab.when(`window.quellbrook && typeof quellbrook.frames === 'function'`, 'the test hook');
    return this.frames(1);
  }
  async frames(count) {
    this.now = await this.tab.evaluate(`quellbrook.frames(${count})`);
    return this.now;
  }
  offered(name, state = this.now) { return state.buttons.find((button) => button.name === name); }
  shows(panel, state = this.now) { return state.panels.includes(panel); }

  // Runs `each` frames at a time until `done` holds of what is on show.
  async until(done, what, { each = 1, most = kMostFrames } = {}) {
    for (let ran = 0; !done(this.now); ran += each) {
      if (ran >= most) assert.fail(`${what}: not in ${most} frames; at ${JSON.stringify(this.now)}`);
      await this.frames(each);
    }
  }
  // Waits for the button, closing on the way any full-screen test ad, as a player would.
  async waitFor(name) {
    await this.until((state) => this.offered(name, state) || (name !== 'AdClose' && this.offered('AdClose', state)), `the button ${name}`);
    if (this.offered(name)) return;
    await this.tap('AdClose');
    return this.waitFor(name);
  }
  // The player taps the middle of the button, and a frame shows what it did.
  async tap(name) {
    const button = this.offered(name);
    assert.ok(button, `no button ${name} on show: ${JSON.stringify(this.now.buttons)}`);
    await this.press(...button.at);
    return this.frames(1);
  }
  async tapWhenOffered(name) {
    await this.waitFor(name);
    return this.tap(name);
  }
  async picture(name) {
    return decode(await this.tab.picture(join(this.pictures, `${name}.png`)));
  }
}

// Holds a finger on the on-screen driving control of a role (gas, brake, left, right), or
// lifts it; nothing when it already is.
export class Hand {
  constructor(game) {
    this.game = game;
    this.held = new Map();   // finger: role
  }
  async hold(finger, role) {
    if (this.held.get(finger) === role) return;
    if (this.held.has(finger)) await this.lift(finger);
    if (!role) return;
    const control = this.game.now.controls.find((shown) => shown.role === role);
    assert.ok(control, `no ${role} control on show: ${JSON.stringify(this.game.now.controls)}`);
    await this.game.tab.fingers.press(finger, ...control.at);
    this.held.set(finger, role);
  }
  async lift(finger) {
    if (!this.held.delete(finger)) return;
    await this.game.tab.fingers.lift(finger);
  }
  async liftAll() {
    for (const finger of [...this.held.keys()]) await this.lift(finger);
  }
}


// Tests that each play on from where the one before left the game: after a failure the rest
// are skipped, as they would only fail for it.
export function stepsInTurn() {
  let broken = false;
  return (name, play) => it(name, async (t) => {
    if (broken) return t.skip('an earlier step failed');
    try {
      await play();
    } catch (error) {
      broken = true;
      throw error;
    }
  });
}
