// The web build's preference store on the browser's durable store: a write the game makes
// (the first-run reward's coins) is there in a new tab of the same profile once it has been
// acknowledged, however harshly the tab went at once after that; and a store found corrupt or
// missing as the game starts gives a fresh store, with the corrupt file kept aside and said so,
// as on the desktop. Each case plays a fresh install in a browser of its own.
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch } from './chromium.mjs';
import { Game, kMostFrames } from './game.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.env.QB_WEB_SITE || join(here, '..', '..', 'build-web');
const kScreen = [844, 390];
const kStore = '/player/prefs.db';
const kRewardCoins = 200;

let server;
before(async () => { server = await serve([site]); });
after(async () => { await server?.close(); });

async function openGame(tab) {
  await tab.screen(...kScreen);
  await tab.open(`${server.url}index.html?paced`);
  const game = new Game(tab);
  await game.start();
  return game;
}

// Takes the first-run reward, and gives the page's state as it was the moment its coins were
// stored, before anything the page awaits (the write-back finishing) could come in between: the
// game may store them as it handles the tap (read by a listener that runs right after the
// game's own, in the same task) or in a later frame (the frames run in one task of the page).
async function takeTheReward(game) {
  await game.tapWhenOffered('AdClose');
  await game.waitFor('Collect');
  await game.tab.evaluate(`window.addEventListener('touchend', () => {
    window.afterTap = { state: quellbrook.state(), at: performance.now() };
  }, { once: true })`);
  await game.tab.fingers.tap(...game.offered('Collect').at);
  game.now = await game.tab.evaluate(`(() => {
    const stored = (state) => state.prefs.coin_collect === ${kRewardCoins};
    window.writtenAt = afterTap.at;
    if (stored(afterTap.state)) return afterTap.state;
    for (let frame = 0; frame < ${kMostFrames}; ++frame) {
      const state = quellbrook.frames(1);
      window.writtenAt = performance.now();
      if (stored(state)) return state;
    }
    return quellbrook.state();
  })()`);
  assert.equal(game.now.prefs.coin_collect, kRewardCoins, 'the reward\'s coins');
  return game.now;
}

// Resolves as soon as the page acknowledges every write, with the milliseconds since the write;
// the page runs no frame meanwhile, so nothing else is written.
function acknowledged(tab) {
  return tab.evaluate(`new Promise((resolve) => {
    const look = () => (quellbrook.saved() ? resolve(performance.now() - window.writtenAt) : setTimeout(look, 0));
    look();
  })`);
}

// In a new tab of the same profile: the reward already taken and its coins kept.
async function findTheRewardKept(browser) {
  const game = await openGame(await browser.openTab());
  assert.equal(game.now.prefs.coin_collect, kRewardCoins);
  assert.equal(game.now.prefs.PanelShown, 1);
  await game.tapWhenOffered('AdClose');
  await game.waitFor('Play');
  assert.ok(!game.shows('StartRewardPanel'), 'the first-run reward is not offered again');
  assert.equal(game.now.balance.text, String(kRewardCoins));
  return game;
}

const playerFolder = (tab) => tab.evaluate(`Module.FS.readdir('/player').filter((name) => !name.startsWith('.')).sort()`);

describe('an acknowledged write survives the tab going at once', () => {
  const ends = [
    ['closed', (tab) => tab.close()],
    ['crashed', (tab) => tab.crash()],
  ];
  for (const [how, end] of ends) {
    it(`with the tab ${how}`, async () => {
      const browser = await launch();
      try {
        const game = await openGame(browser.tab);
        const written = await takeTheReward(game);
        assert.ok(written.unsaved > 0, 'not acknowledged before the browser\'s store has it');
        const ms = await acknowledged(game.tab);
        await end(game.tab);
        console.log(`# acknowledged ${ms.toFixed(1)} ms after the write; the tab ${how} at once`);
        await findTheRewardKept(browser);
      } finally {
        await browser.close();
      }
    });
  }
});

describe('a store found corrupt or missing at the start', () => {
  const kGarbage = 'this is no store at all, only what a broken disk left behind\n'.repeat(40);
  const cases = [
    {
      name: 'corrupt: moved aside, said so, and a fresh store',
      plant: `Module.FS.writeFile('${kStore}', ${JSON.stringify(kGarbage)})`,
      aside: kGarbage,
    },
    { name: 'missing: a fresh store, nothing said', plant: `Module.FS.unlink('${kStore}')`, aside: null },
  ];
  for (const { name, plant, aside } of cases) {
    it(name, async () => {
      const browser = await launch();
      try {
        // A store with the reward in it, then spoilt in the browser's store, and the tab gone.
        const first = await openGame(browser.tab);
        await takeTheReward(first);
        await acknowledged(first.tab);
        await first.tab.evaluate(`new Promise((resolve, reject) => {
          ${plant};
          Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve(true)));
        })`);
        await first.tab.close();

        const fresh = await openGame(await browser.openTab());
        const errors = fresh.tab.console.filter((line) => line.startsWith('[error] PreferenceStore'));
        const folder = await playerFolder(fresh.tab);
        const asideNames = folder.filter((file) => file.startsWith('prefs.db.corrupt-'));
        if (aside) {
          assert.equal(errors.length, 1, errors.join('\n'));
          assert.match(errors[0], /prefs\.db' is unreadable \(.*\); moved it aside to '\/player\/prefs\.db\.corrupt-.*' and starting with an empty store/);
          assert.equal(asideNames.length, 1, folder.join(', '));
          assert.equal(await fresh.tab.evaluate(`Module.FS.readFile('/player/${asideNames[0]}', { encoding: 'utf8' })`), aside);
        } else {
          assert.deepEqual(errors, []);
          assert.deepEqual(asideNames, []);
        }
        assert.equal(fresh.now.prefs.coin_collect, undefined, 'nothing of the old store');
        // The fresh store works and keeps its writes; what was set aside stays.
        await takeTheReward(fresh);
        await acknowledged(fresh.tab);
        await fresh.tab.close();
        const kept = await findTheRewardKept(browser);
        assert.deepEqual(await playerFolder(kept.tab), folder);
      } finally {
        await browser.close();
      }
    });
  }
});
