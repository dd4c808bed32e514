// The page around the game on a phone, in headless Chromium with touch, the game's module
// replaced by a stand-in the test steps (fixture/quellbrook.js): the loading indicator until
// the first frame, the hint to turn an upright phone, and full screen and the tilt sensor asked
// for in the first tap. Pictures go to QB_WEB_PICTURES (default: the working folder).
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch } from './chromium.mjs';
import { decode, shareOf } from './picture.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const pictures = join(process.env.QB_WEB_PICTURES || '.', 'web-page');
mkdirSync(pictures, { recursive: true });

const kLoadingGreen = 0x1f3d2b;   // the loading card's backdrop
const kStandInGreen = 0x3aa845;   // what the stand-in draws as its first frame

const folders = [join(here, 'fixture'), join(here, '..', '..', 'web')];
let server, browser, tab;
before(async () => {
  server = await serve(folders);
  browser = await launch();
  tab = browser.tab;
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const shown = (selector) => tab.evaluate(`(() => {
  const element = document.querySelector(${JSON.stringify(selector)});
  return !element.hidden && getComputedStyle(element).display !== 'none';
})()`);
// What a finger in the middle of the screen would touch first.
const onTop = () => tab.evaluate(`(() => {
  const element = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
  return element.closest('[id]')?.id ?? element.tagName;
})()`);

describe('the page while the game loads', () => {
  it('shows the loading indicator, with the download, until the first frame', async () => {
    await tab.screen(844, 390);
    await tab.open(server.url);
    await tab.evaluate('standIn.progress(1, 4)');
    assert.equal(await onTop(), 'loading');
    assert.equal(await tab.evaluate(`document.getElementById('loading-bar').style.width`), '25%');
    const loading = decode(await tab.picture(join(pictures, 'loading.png')));
    assert.ok(shareOf(loading, [0, 0, 844, 390], kLoadingGreen) > 0.5, 'the loading backdrop covers the screen');
    assert.equal(await tab.evaluate('quellbrookPage.firstFrameMs'), null);

    await tab.evaluate('standIn.firstFrame()');
    assert.equal(await shown('#loading'), false);
    assert.equal(await onTop(), 'canvas');
    assert.ok((await tab.evaluate('quellbrookPage.firstFrameMs')) > 0);
    const game = decode(await tab.picture(join(pictures, 'first-frame.png')));
    assert.ok(shareOf(game, [0, 0, 844, 390], kStandInGreen) > 0.95, 'the canvas fills the screen');
  });

  it('says why when the game cannot start, and keeps saying it', async () => {
    await tab.screen(844, 390);
    await tab.open(server.url);
    await tab.evaluate(`standIn.abort('no WebGL 2'); standIn.progress(3, 4)`);
    assert.equal(await onTop(), 'loading');
    assert.match(await tab.evaluate(`document.getElementById('loading-text').textContent`), /could not start: no WebGL 2/);
    await tab.picture(join(pictures, 'failed.png'));
  });

  it('starts from a plain static server, with no cross-origin isolation', async () => {
    await tab.screen(844, 390);
    await tab.open(server.url);
    assert.equal(await tab.evaluate('crossOriginIsolated'), false);
    assert.equal(await tab.evaluate(`document.getElementById('loading').classList.contains('failed')`), false);
    await tab.evaluate('standIn.firstFrame()');
    assert.equal(await onTop(), 'canvas');
  });
});

describe('the page on a screen', () => {
  const screens = [
    { name: 'a phone held sideways', size: [844, 390], mobile: true, hint: false },
    { name: 'a phone held upright', size: [390, 844], mobile: true, hint: true },
    { name: 'a tablet held upright', size: [768, 1024], mobile: true, hint: true },
    { name: 'a desktop window', size: [1280, 720], mobile: false, hint: false },
    { name: 'a tall desktop window', size: [600, 900], mobile: false, hint: false },
  ];
  for (const { name, size: [width, height], mobile, hint } of screens) {
    it(`${hint ? 'asks to turn' : 'fills'} ${name} (${width}x${height})`, async () => {
      await tab.screen(width, height, { mobile });
      await tab.open(server.url);
      await tab.evaluate('standIn.firstFrame()');
      assert.equal(await shown('#turn-phone'), hint);
      assert.equal(await onTop(), hint ? 'turn-phone' : 'canvas');
      // One screen, nothing to scroll or zoom: the canvas is the whole viewport.
      const layout = await tab.evaluate(`(() => {
        const box = document.getElementById('canvas').getBoundingClientRect();
        return [box.left, box.top, box.width, box.height, innerWidth, innerHeight,
                document.documentElement.scrollWidth, document.documentElement.scrollHeight];
      })()`);
      assert.deepEqual(layout, [0, 0, width, height, width, height, width, height]);
      await tab.picture(join(pictures, `screen-${width}x${height}.png`));
    });
  }
});

describe('the first tap', () => {
  // The sensor's permission as the browser answers it; "absent" where it asks for none.
  const answers = [
    { sensor: 'granted', tilt: 'granted', note: false },
    { sensor: 'denied', tilt: 'denied', note: true },
    { sensor: 'throws', tilt: 'denied', note: true },
    { sensor: 'absent', tilt: null, note: false },
  ];
  for (const { sensor, tilt, note } of answers) {
    it(`asks for full screen and, once, the tilt sensor (${sensor})`, async () => {
      const remove = await tab.beforeEachPage(`
        window.tiltAsks = 0;
        if (${JSON.stringify(sensor)} === 'absent') delete DeviceOrientationEvent.requestPermission;
        else DeviceOrientationEvent.requestPermission = () => {
          ++window.tiltAsks;
          if (${JSON.stringify(sensor)} === 'throws') throw new DOMException('not in a tap', 'NotAllowedError');
          return Promise.resolve(${JSON.stringify(sensor)});
        };`);
      try {
        await tab.screen(844, 390);
        await tab.open(server.url);
        await tab.evaluate('standIn.firstFrame()');
        assert.equal(await tab.evaluate('document.fullscreenElement'), null);
        await tab.fingers.tap(400, 200);
        await tab.when(`quellbrookPage.fullScreen === 'granted' && quellbrookPage.tilt !== 'asked'`, 'the answers');
        await tab.fingers.tap(500, 100);
        assert.equal(await tab.evaluate('document.fullscreenElement === document.documentElement'), true);
        assert.equal(await tab.evaluate('quellbrookPage.tilt'), tilt);
        assert.equal(await tab.evaluate('window.tiltAsks'), sensor === 'absent' ? 0 : 1);
        assert.equal(await shown('#page-note'), note);
        await tab.picture(join(pictures, `first-tap-${sensor}.png`));
      } finally {
        await remove();
      }
    });
  }
});
