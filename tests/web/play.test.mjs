// The web build on a phone's touch screen, in headless Chromium with its software renderer: a
// fresh install played by taps alone, through the app-open test ad, the first-run reward, a
// rewarded video of the coin store watched to its end, the garage and the route into level 1,
// which is walked and driven with the on-screen pedals held while steering, to its complete
// panel. The page is then reloaded and the progress is still there. The page runs frames only
// as the test asks (?paced), so the machine's speed changes nothing. Pictures go to
// QB_WEB_PICTURES/web-play (default: the working folder).
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, describe } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch } from './chromium.mjs';
import { Game, Hand, kMostFrames, stepsInTurn } from './game.mjs';
import { shareOf } from './picture.mjs';
import { racingLine } from './racing-line.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const site = process.env.QB_WEB_SITE || join(root, 'build-web');
const pictures = join(process.env.QB_WEB_PICTURES || '.', 'web-play');
mkdirSync(pictures, { recursive: true });

const kScreen = [844, 390];       // a phone held sideways, in CSS pixels
const kButtonGreen = 0x3aa845;    // the complete panel's Next button
const kTickFrames = 3;            // a player's look at the screen, every twentieth of a second
const kReached = 3;               // metres from a point of the line that count as there
const kSteerFrom = 4, kSteerTo = 1;      // degrees off the line a steering finger goes down, and up
const kCruise = 6, kCornering = 3;       // metres per second
const kGas = 1, kSteer = 2;              // the fingers

const settings = JSON.parse(readFileSync(join(root, 'data', 'settings.json'), 'utf8'));
const kVideoFrames = Math.ceil(settings.ads.closeSeconds * 60) + 30;   // the video, played out

const wrap = (degrees) => degrees - 360 * Math.round(degrees / 360);

// Drives with the gas pedal and the steering buttons through each point of the line in turn,
// from the first one ahead, until the finish holds the tractor; false if it never does.
async function driveToTheFinish(game, hand, line) {
  let next = 0, last = null, moving = false;
  for (let tick = 0; tick < (5 * kMostFrames) / kTickFrames; ++tick) {
    const body = game.now.steered;
    if (!body) return false;
    const [x, , z] = body.position;
    if (moving && body.held) return true;
    moving ||= !body.held;
    const bearing = (p) => wrap((Math.atan2(p.x - x, p.z - z) * 180) / Math.PI - body.heading);
    while (next < line.length && (Math.hypot(line[next].x - x, line[next].z - z) < kReached || Math.abs(bearing(line[next])) > 100)) ++next;
    // Past the last point the road runs on to the finish.
    const error = next < line.length ? bearing(line[next]) : 0;
    const speed = last ? (Math.hypot(x - last[0], z - last[1]) * 60) / kTickFrames : 0;
    last = [x, z];
    const steering = hand.held.get(kSteer);
    const right = error > (steering === 'right' ? kSteerTo : kSteerFrom);
    const left = error < -(steering === 'left' ? kSteerTo : kSteerFrom);
    await hand.hold(kSteer, right ? 'right' : left ? 'left' : null);
    await hand.hold(kGas, speed < (Math.abs(error) > 30 ? kCornering : kCruise) ? 'gas' : null);
    await game.frames(kTickFrames);
  }
  return false;
}

// Where the coin bar's digits are drawn: the right part of the balance's rectangle.
const digitsOf = ({ rect: [x, y, w, h] }) => [x + w / 2, y, w / 2, h];
const kDigitGold = 0xffe066;

let server, browser, game, line;
before(async () => {
  line = await racingLine(1, { data: join(root, 'data') });
  server = await serve([site]);
  browser = await launch();
  await browser.tab.screen(...kScreen);
  game = new Game(browser.tab, { pictures });
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Each step plays on from where the one before left the game.
const step = stepsInTurn();

describe('a fresh install played by touch', () => {
  step('closes the app-open ad, takes the first-run reward and earns a rewarded video', async () => {
    await browser.tab.open(`${server.url}index.html?paced`);
    await game.start();
    await game.tapWhenOffered('AdClose');
    await game.waitFor('Collect');
    assert.equal(game.now.balance.text, '0');
    await game.tap('Collect');
    await game.tapWhenOffered('Store');
    await game.tapWhenOffered('Pack 200');
    assert.deepEqual(game.now.ads.filter((ad) => ad === 'rewarded'), ['rewarded'], 'the video is on');
    await game.frames(kVideoFrames);
    await game.picture('rewarded-video');
    await game.tap('AdClose');
    await game.until((state) => state.balance?.text === '400', 'the 200 coins of the first-run reward and 200 of the video');
    const paid = await game.picture('store-paid');
    assert.ok(shareOf(paid, digitsOf(game.now.balance), kDigitGold, 40) > 0.02, 'the balance\'s digits are drawn');
    await game.tapWhenOffered('Close');
  });

  step('walks the garage and the route into level 1', async () => {
    await game.tapWhenOffered('Play');
    await game.picture('garage');
    await game.tapWhenOffered('Select');
    for (const step of ['Next', 'Riverside', 'Next', 'Next', 'Next', 'Levels', 'Level 1', 'Next']) await game.tapWhenOffered(step);
    await game.waitFor('Walk');
    assert.equal(game.now.scene, 'GamePlay');
    assert.ok(game.shows('InstructionPanel'), 'level 1\'s instruction panel');
    await game.picture('level-1-start');
  });

  step('drives level 1 with the pedals held while steering, to its complete panel', async () => {
    const hand = new Hand(game);
    await game.tap('Walk');
    await game.until((state) => !game.shows('InstructionPanel', state), 'the panel gone');
    // The farmer walks into the tractor's place; the tractor stands there after the fade, with
    // the hint that a tap brings out its controls, and its gas starts it.
    await hand.hold(kGas, 'gas');
    await game.until((state) => state.steered?.name === 'Farmer', 'the walk');
    await game.until((state) => state.steered?.name === 'Tractor' && game.offered('StartHand', state), 'the hand-over', { each: 3 });
    await hand.liftAll();
    await game.frames(1);
    await game.picture('level-1-hand-over');
    await game.tap('StartHand');
    assert.ok(game.now.controls.some((control) => control.role === 'gas'), 'the tractor\'s gas');
    assert.ok(await driveToTheFinish(game, hand, line), `the finish, at ${JSON.stringify(game.now)}`);
    await hand.liftAll();
    await game.tapWhenOffered('Continue');
    await game.waitFor('Next');
    assert.ok(game.shows('CompletePanel'));
    const complete = await game.picture('level-1-complete');
    const [x, y] = game.offered('Next').at;
    assert.ok(shareOf(complete, [x - 20, y - 10, 40, 20], kButtonGreen) > 0.4, 'the Next button\'s green');
    assert.deepEqual(game.now.level, { levelNumber: 1, levelPlayed: 1 });
  });

  step('keeps the progress across a reload', async () => {
    const coins = game.now.prefs.coin_collect;
    await game.until((state) => state.unsaved === 0, 'the store written');
    await browser.tab.reload();
    await game.start();
    await game.tapWhenOffered('AdClose');
    await game.waitFor('Play');
    assert.ok(!game.shows('StartRewardPanel'), 'the first-run reward is not offered again');
    assert.deepEqual(game.now.level, { levelNumber: 1, levelPlayed: 1 });
    assert.equal(game.now.balance.text, String(coins));
    const menu = await game.picture('after-reload');
    assert.ok(shareOf(menu, digitsOf(game.now.balance), kDigitGold, 40) > 0.02, 'the balance\'s digits are drawn');
    await game.tap('Play');
    await game.tapWhenOffered('Select');
    for (const step of ['Next', 'Riverside', 'Next', 'Next', 'Next', 'Levels']) await game.tapWhenOffered(step);
    await game.waitFor('Level 2');
    await game.picture('after-reload-level-2-open');
  });
});
