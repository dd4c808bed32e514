// The game as the browser tests meet it: a page opened with ?paced, whose frames run only as a
// test asks, played through the test hook (docs/web.md) and taps on what is on show.
import assert from 'node:assert/strict';
import { join } from 'node:path';

import { decode } from './picture.mjs';

export const kMostFrames = 60 * 120;     // far more than any wait takes: only a fault runs into it

// The game as a player meets it through the page: what is on show, taps on what is offered.
export class Game {
  // Pictures, when asked for, go to the folder `pictures`.
  constructor(tab, { pictures = '.' } = {}) {
    this.tab = tab;
    this.pictures = pictures;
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
  // A finger taps the middle of the button, and a frame shows what it did.
  async tap(name) {
    const button = this.offered(name);
    assert.ok(button, `no button ${name} on show: ${JSON.stringify(this.now.buttons)}`);
    await this.tab.fingers.tap(...button.at);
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
