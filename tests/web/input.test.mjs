// Every input of the web build, played in headless Chromium on paced pages (index.html?paced,
// with ?play=N for a level at once): the left mouse button on the menu's buttons, the steering
// wheel dragged by one finger while another holds the gas, the motion sensor's tilt turned with
// the screen, the driving keys and the quit and help keys, a standard-mapping gamepad, the page
// losing and regaining focus, and the share button with and without the browser's share sheet.
// Pictures go to QB_WEB_PICTURES/web-input (default: the working folder).
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, describe } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch } from './chromium.mjs';
import { Game, Hand, stepsInTurn } from './game.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const site = process.env.QB_WEB_SITE || join(root, 'build-web');
const settings = JSON.parse(readFileSync(join(root, 'data', 'settings.json'), 'utf8'));
const pictures = join(process.env.QB_WEB_PICTURES || '.', 'web-input');
mkdirSync(pictures, { recursive: true });

const kPhone = [844, 390];       // held sideways, in CSS pixels
const kDesktop = [1280, 720];
const kLevel = 2;                // a small open field: the tractor's controls from its Start on
const kGas = 1, kWheel = 2;      // the fingers
const kStoreLink = 'https://apps.quellbrook.example/store/apps/details?id=com.quellbrook.tractorfarm';
const kFullTilt = 30, kTiltDeadZone = 0.08;

// Before each page's own scripts: what the page hands to the browser is recorded instead
// (`window.calls`), the share sheet is there only on pages opened with `webshare`, a gamepad the
// test moves (`window.pad`) is plugged in on pages opened with `pad`, and the page can be hidden
// (`window.setHidden`).
const kStandIns = `(() => {
  const query = new URLSearchParams(location.search);
  const calls = (window.calls = { share: [], clipboard: [], tabs: [] });
  if (query.has('webshare')) {
    Object.defineProperty(Navigator.prototype, 'share', { configurable: true, value: (data) => { calls.share.push(data); return Promise.resolve(); } });
  } else {
    delete Navigator.prototype.share;
  }
  const clipboard = { writeText: (text) => { calls.clipboard.push(text); return Promise.resolve(); } };
  Object.defineProperty(Navigator.prototype, 'clipboard', { configurable: true, get: () => clipboard });
  window.open = (url, target, features) => { calls.tabs.push({ url, target, features }); return null; };
  if (query.has('pad')) {
    const button = () => ({ pressed: false, touched: false, value: 0 });
    const pad = (window.pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                                axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, button) });
    Object.defineProperty(Navigator.prototype, 'getGamepads', { configurable: true, value: () => [pad] });
  }
  let hidden = false;
  Object.defineProperty(Document.prototype, 'hidden', { configurable: true, get: () => hidden });
  Object.defineProperty(Document.prototype, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
  window.setHidden = (value) => { hidden = value; document.dispatchEvent(new Event('visibilitychange')); };
  window.addEventListener('deviceorientation', (event) => { window.lastTilt = [event.beta, event.gamma]; });
})();`;

let server, browser, tab;
before(async () => {
  server = await serve([site]);
  browser = await launch();
  tab = browser.tab;
  await tab.beforeEachPage(kStandIns);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Each step plays on from where the one before left the player's store.
const step = stepsInTurn();

// Opens the page on a screen held as given and starts the game there.
async function open(query, screen = kPhone, { mouse = false } = {}) {
  await tab.screen(...screen, { mobile: !mouse });
  await tab.open(`${server.url}index.html?paced${query}`);
  const game = new Game(tab, { pictures, press: mouse ? (x, y) => tab.mouse.click(x, y) : undefined });
  await game.start();
  return game;
}

// Level kLevel, opened at once, its Start tapped: the tractor's controls on show.
async function openLevel(query = '') {
  const game = await open(`&play=${kLevel}${query}`);
  await game.tapWhenOffered('Start');
  await game.until((state) => state.controls.some((control) => control.role === 'gas'), 'the gas pedal');
  return game;
}

async function chooseControls(game, name, scheme) {
  await game.tapWhenOffered('Settings');
  await game.tapWhenOffered(name);
  assert.equal(game.now.prefs.controls, scheme, `${name} is stored`);
  await game.picture(`settings-${name.toLowerCase()}`);
  await game.tap('Close');
  await game.until((state) => state.unsaved === 0, 'the store written');
}

const near = (actual, expected, what, within = 1e-3) => assert.ok(Math.abs(actual - expected) < within, `${what}: ${actual}, not ${expected}`);

// `within`: how far the steer may be off (a finger lands on whole CSS pixels).
function assertDrive(state, { throttle = 0, brake = 0, steer = 0 }, what, within = 1e-3) {
  near(state.drive.throttle, throttle, `${what}: throttle`);
  near(state.drive.brake, brake, `${what}: brake`);
  near(state.drive.steer, steer, `${what}: steer`, within);
}

describe('the web build\'s inputs', () => {
  step('the left mouse button clicks the menu\'s buttons, and chooses the steering wheel', async () => {
    const game = await open('', kDesktop, { mouse: true });
    await game.tapWhenOffered('AdClose');
    await game.tapWhenOffered('Collect');
    await game.waitFor('Settings');
    // A press that comes up off the button clicks nothing.
    const [x, y] = game.offered('Settings').at;
    await tab.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1 });
    await tab.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: x + 300, y: y - 300, button: 'left', buttons: 1 });
    await tab.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x: x + 300, y: y - 300, button: 'left', buttons: 0, clickCount: 1 });
    await game.frames(1);
    assert.ok(!game.shows('SettingPanel'), 'a press let go elsewhere clicks nothing');
    await chooseControls(game, 'Steering', 1);
  });

  step('a finger turns the steering wheel each way while another holds the gas', async () => {
    const game = await openLevel();
    const hand = new Hand(game);
    await hand.hold(kGas, 'gas');
    const wheel = game.now.controls.find((control) => control.role === 'wheel');
    assert.ok(wheel, `the wheel is on show: ${JSON.stringify(game.now.controls)}`);
    assert.ok(!game.now.controls.some((control) => control.role === 'left'), 'no steering buttons beside the wheel');
    const [cx, cy] = wheel.at;
    const r = Math.min(wheel.rect[2], wheel.rect[3]) * 0.4;
    // Taken at its top; a quarter turn is three quarters of full lock (a third of a turn).
    await tab.fingers.press(kWheel, cx, cy - r);
    await game.frames(1);
    assertDrive(game.now, { throttle: 1 }, 'the wheel taken');
    for (const [x, y, steer, what] of [[cx + r, cy, 0.75, 'turned right'], [cx, cy - r, 0, 'back'], [cx - r, cy, -0.75, 'turned left']]) {
      await tab.fingers.move(kWheel, x, y);
      await game.frames(1);
      assertDrive(game.now, { throttle: 1, steer }, what, 0.03);
    }
    await game.picture('wheel-turned-left');
    const heading = game.now.steered.heading;
    await game.frames(30);
    assert.ok(wrap(game.now.steered.heading - heading) < -1, `the tractor turns left: from ${heading} to ${game.now.steered.heading}`);
    await tab.fingers.lift(kWheel);
    await game.frames(1);
    assertDrive(game.now, { throttle: 1 }, 'the wheel let go');
    await hand.liftAll();
  });

  step('a cancelled touch clicks nothing; tilt, chosen by taps, steers each way, fully at 30 degrees, turned with the screen', async () => {
    const menu = await open('');
    await menu.waitFor('Settings');
    await tab.fingers.press(kGas, ...menu.offered('Settings').at);
    await tab.fingers.cancel();
    await menu.frames(1);
    assert.ok(!menu.shows('SettingPanel'), 'a cancelled touch clicks nothing');
    await chooseControls(menu, 'Tilt', 2);
    const game = await openLevel();
    assert.deepEqual(game.now.controls.map((control) => control.role).sort(), ['brake', 'gas'], 'the pedals alone');
    const past = (degrees) => {
      const share = Math.min(1, Math.abs(degrees) / kFullTilt);
      return share <= kTiltDeadZone ? 0 : Math.sign(degrees) * ((share - kTiltDeadZone) / (1 - kTiltDeadZone));
    };
    // The screen's angle, the sensor's front-back (beta) and sideways (gamma) tilt, the steer;
    // each reading differs from the one before, so that the browser sends it.
    const cases = [
      [90, 30, 0, 1], [90, -30, 0, -1], [90, 15, 0, past(15)], [90, 60, 5, 1], [90, 2, -40, 0],
      [270, 30, 0, -1], [270, -15, 0, past(15)],
      [0, 0, 30, 1], [0, 40, -30, -1], [0, 0, 10, past(10)],
      [180, 0, 30, -1], [180, 10, -45, 1],
    ];
    for (const [angle, beta, gamma, steer] of cases) {
      const [long, short] = kPhone;
      await tab.screen(...(angle % 180 ? [long, short] : [short, long]), { angle });
      await tab.when(`screen.orientation.angle === ${angle}`, `the screen turned to ${angle}`);
      await tab.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta, gamma });
      // The reading reaches the page in a task of its own; the game reads it at its next frame.
      await tab.when(`lastTilt?.[0] === ${beta} && lastTilt?.[1] === ${gamma}`, `the reading ${beta}, ${gamma}`);
      await game.frames(1);
      assertDrive(game.now, { steer }, `screen at ${angle}, beta ${beta}, gamma ${gamma}`);
    }
    await tab.send('DeviceOrientation.clearDeviceOrientationOverride');
    await tab.screen(...kPhone);
    await tab.keyboard.press('F1');
    await game.frames(1);
    assert.deepEqual(game.now.layers, ['help']);
    await game.picture('tilt-help');   // says to tilt the screen, the sensor having been read
    await tab.keyboard.press('Escape');
  });

  step('arrows and WASD drive; F1 shows the controls; Escape then Enter quits', async () => {
    const game = await openLevel();
    const cases = [
      [['ArrowUp'], { throttle: 1 }], [['KeyW'], { throttle: 1 }],
      [['ArrowDown'], { brake: 1 }], [['KeyS'], { brake: 1 }],
      [['ArrowLeft'], { steer: -1 }], [['KeyA'], { steer: -1 }],
      [['ArrowRight'], { steer: 1 }], [['KeyD'], { steer: 1 }],
      [['KeyW', 'KeyD'], { throttle: 1, steer: 1 }], [['ArrowLeft', 'ArrowRight'], {}],
    ];
    for (const [keys, drive] of cases) {
      for (const key of keys) await tab.keyboard.down(key);
      await game.frames(1);
      assertDrive(game.now, drive, `${keys.join('+')} held`);
      for (const key of keys) await tab.keyboard.up(key);
      await game.frames(1);
      assertDrive(game.now, {}, `${keys.join('+')} let go`);
    }
    await tab.keyboard.press('F1');
    await game.frames(1);
    assert.deepEqual(game.now.layers, ['help'], 'F1 shows the controls');
    assert.equal(game.now.timeScale, 0, 'the game holds still under them');
    await game.picture('controls-help');
    await tab.keyboard.press('Escape');
    await game.frames(1);
    assert.deepEqual(game.now.layers, [], 'Escape closes the controls, and asks nothing');
    await tab.keyboard.press('Escape');
    await game.frames(1);
    assert.deepEqual(game.now.layers, ['quit'], 'Escape asks before quitting');
    assert.equal(game.now.timeScale, 0, 'the game holds still while it asks');
    await game.picture('quit-question');
    await game.tap('Play on');
    assert.deepEqual(game.now.layers, [], 'Play on goes back to the game');
    assert.ok(game.now.timeScale > 0, 'which runs again');
    await tab.keyboard.press('Escape');
    await game.frames(1);
    await tab.keyboard.press('Enter');
    assert.equal(await tab.evaluate(`(() => { try { quellbrook.frames(1); return 'ran on'; } catch { return quellbrook.quit; } })()`), true,
                 'Enter quits');
  });

  step('a standard gamepad\'s stick steers, its triggers drive and Back shows the controls', async () => {
    const game = await openLevel('&pad');
    const pad = (change) => tab.evaluate(`(() => { const pad = window.pad, buttons = pad.buttons; ${change}; pad.timestamp += 1; })()`);
    const cases = [
      ['pad.axes[0] = -1', { steer: -1 }], ['pad.axes[0] = 0.59', { steer: 0.5 }], ['pad.axes[0] = 0.1', {}],
      ['buttons[7].value = 1; buttons[7].pressed = true', { throttle: 1 }],
      ['buttons[6].value = 0.5; buttons[6].pressed = true', { brake: 0.5 }],
      ['buttons[7].value = 1; pad.axes[0] = 1; pad.connected = false', {}],
    ];
    for (const [change, drive] of cases) {
      await pad(change);
      await game.frames(1);
      assertDrive(game.now, drive, change);
      await pad('pad.axes[0] = 0; pad.connected = true; for (const b of buttons) { b.value = 0; b.pressed = false; }');
    }
    for (const [pressed, layers] of [[true, ['help']], [false, ['help']], [true, []]]) {
      await pad(`buttons[8].pressed = ${pressed}; buttons[8].value = ${pressed ? 1 : 0}`);
      await game.frames(1);
      assert.deepEqual(game.now.layers, layers, `Back ${pressed ? 'pressed' : 'let go'}`);
    }
  });

  step('the page losing focus or going out of sight pauses the game, and both back resume it', async () => {
    const game = await openLevel();
    await game.frames(10);
    assert.equal(game.now.focused, true);
    const scale = game.now.timeScale;
    assert.ok(scale > 0, 'the level runs');
    await tab.keyboard.down('ArrowUp');
    const cases = [
      ["window.dispatchEvent(new FocusEvent('blur'))", false],
      ['setHidden(true)', false],
      ["window.dispatchEvent(new FocusEvent('focus'))", false],   // still out of sight
      ['setHidden(false)', true],
      ['setHidden(true)', false],
      ['setHidden(false)', true],
    ];
    for (const [change, focused] of cases) {
      await tab.evaluate(change);
      await game.frames(1);
      assert.equal(game.now.focused, focused, `after ${change}`);
      assert.equal(game.now.timeScale, focused ? scale : 0, `the clock after ${change}`);
      assertDrive(game.now, {}, `the key held before the focus went, after ${change}`);
    }
    await tab.keyboard.up('ArrowUp');
  });

  step('the share button goes to the browser\'s share sheet where it has one', async () => {
    const game = await open('&webshare');
    await game.tapWhenOffered('AdClose');   // the app-open ad
    await game.tapWhenOffered('ShareBtn');
    await game.frames(2);   // the button's routine shares at the end of its frame
    const calls = await tab.evaluate('window.calls');
    assert.deepEqual(calls.share, [{ title: 'Quellbrook', text: kStoreLink }]);
    assert.deepEqual(game.now.layers, [], 'no chooser of the game\'s own');
  });

  step('without one, the "Share Via" chooser copies the link, cancels, or opens it in a new tab', async () => {
    const game = await open('');
    await game.tapWhenOffered('AdClose');
    const choose = async (choice) => {
      await game.tapWhenOffered('ShareBtn');
      await game.until((state) => state.layers.includes('share'), 'the chooser');
      assert.deepEqual(game.now.buttons.map((button) => button.name), ['Copy link', 'Open in browser', 'Cancel']);
      if (choice === 'Copy link') await game.picture('share-chooser');
      await game.tap(choice);
      assert.deepEqual(game.now.layers, [], `${choice} closes the chooser`);
      return tab.evaluate('window.calls');
    };
    assert.deepEqual(await choose('Copy link'), { share: [], clipboard: [kStoreLink], tabs: [] });
    assert.deepEqual(await choose('Cancel'), { share: [], clipboard: [kStoreLink], tabs: [] });
    const opened = { url: kStoreLink, target: '_blank', features: 'noopener,noreferrer' };
    assert.deepEqual(await choose('Open in browser'), { share: [], clipboard: [kStoreLink], tabs: [opened] });
    // The menu's web page goes to a new tab too (its Privacy button opens the publisher's home).
    await game.tap('Privacy');
    const { tabs } = await tab.evaluate('window.calls');
    assert.deepEqual(tabs.slice(1), [{ ...opened, url: settings.publisher.home }]);
  });
});

const wrap = (degrees) => degrees - 360 * Math.round(degrees / 360);
