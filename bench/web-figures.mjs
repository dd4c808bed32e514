// The web build's figures, measured in headless Chromium with its software renderer: the
// download (each file gzipped), the first frame of cold loads, and the frame work on a field
// level in play at 1280x720 (the page's own figures, and the frames per second its loop keeps).
// Usage: node bench/web-figures.mjs SITE [LEVEL] [FRAMES]   (defaults: level 53, 1200 frames)
import { readdirSync, readFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { launch } from '../tests/web/chromium.mjs';
import { serve } from '../tests/web/serve.mjs';

const [site, level = '53', frames = '1200'] = process.argv.slice(2);
if (!site) {
  console.error('usage: node bench/web-figures.mjs SITE [LEVEL] [FRAMES]');
  process.exit(2);
}
const kLoads = 3;
const kilobytes = (bytes) => `${(bytes / 1e3).toFixed(1)} kB`;

function download() {
  let total = 0;
  for (const name of readdirSync(site).filter((file) => /\.(html|css|js|wasm|data)$/.test(file)).sort()) {
    const bytes = readFileSync(join(site, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    total += packed;
    console.log(`download: ${name}: ${kilobytes(bytes.length)}, ${kilobytes(packed)} gzipped`);
  }
  console.log(`download: all: ${kilobytes(total)} gzipped`);
}

// Each load in a browser of its own, so nothing is cached.
async function firstFrames(url) {
  const times = [];
  for (let i = 0; i < kLoads; ++i) {
    const browser = await launch();
    try {
      await browser.tab.open(url);
      times.push(await browser.tab.when('window.quellbrook?.firstFrameMs', 'the first frame'));
    } finally {
      await browser.close();
    }
  }
  times.sort((a, b) => a - b);
  console.log(`first frame: ${times.map((ms) => ms.toFixed(0)).join(', ')} ms after the page's start (median ${times[kLoads >> 1].toFixed(0)} ms)`);
}

const load = () => loadavg().map((value) => value.toFixed(1)).join(' ');

// The level in play in the page's own loop on a page of `width` x `height`: started, and driven
// with the gas held, steering one way and the other in turn, as a player working the field
// would. `how` names the run.
async function levelWork(url, how, [width, height] = [1280, 720]) {
  const browser = await launch({ width, height });
  try {
    const { tab } = browser;
    await tab.screen(width, height);
    await tab.open(url);
    const offered = (name) => `quellbrook.state().buttons.find((button) => button.name === ${JSON.stringify(name)})?.at`;
    await tab.fingers.tap(...(await tab.when(offered('Start'), 'the level\'s Start')));
    const control = (role) => `quellbrook.state().controls?.find((control) => control.role === ${JSON.stringify(role)})?.at`;
    await tab.fingers.press(1, ...(await tab.when(control('gas'), 'the gas pedal')));
    await tab.evaluate('quellbrook.frameWork()');   // the figures from here on
    const turns = Math.max(1, Math.round(Number(frames) / 240));
    const start = await tab.evaluate('performance.now()');
    for (let turn = 0; turn < turns; ++turn) {
      await tab.fingers.press(2, ...(await tab.when(control(turn % 2 ? 'left' : 'right'), 'a steering button')));
      await tab.animationFrames(120);
      await tab.fingers.lift(2);
      await tab.animationFrames(120);
    }
    const seconds = ((await tab.evaluate('performance.now()')) - start) / 1000;
    const work = await tab.evaluate('quellbrook.frameWork()');
    const state = await tab.evaluate('quellbrook.state()');
    console.log(`level ${level}, ${how} (load ${load()}): ${work.frames} frames in ${seconds.toFixed(1)} s ` +
                `(${(work.frames / seconds).toFixed(1)} per second) at ${width}x${height}, work per frame ${work.meanMs.toFixed(2)} ms mean, ` +
                `${work.p95Ms.toFixed(2)} ms 95th percentile; the tractor at ${state.steered?.position.map((v) => v.toFixed(0)).join(', ')}`);
    for (const line of await tab.evaluate('quellbrook.figures()')) console.log(`level ${level}, ${how}: ${line}`);
  } finally {
    await browser.close();
  }
}

const server = await serve([site]);
// The machine may be shared: how busy it was says how far the times can be taken.
console.log(`machine: ${cpus().length} cores, load ${load()}`);
try {
  download();
  await firstFrames(server.url);
  // The page's own work (engine, sounds, effects, handing the picture over); the same with each
  // frame waiting for the browser's renderer to finish drawing it (the frame's whole work); and
  // that on a tiny page, where what is left is the work that does not grow with the pixels.
  await levelWork(`${server.url}index.html?play=${level}`, 'the page\'s work');
  await levelWork(`${server.url}index.html?play=${level}&finish`, 'the picture drawn');
  await levelWork(`${server.url}index.html?play=${level}&finish`, 'the picture drawn', [320, 180]);
} finally {
  await server.close();
}
