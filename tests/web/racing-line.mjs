// A level's racing line, the points its road runs through on the ground (x, z), as the level's
// data lays it out: read with the desktop game's automation driver (QB_BINARY), which loads the
// same data the web build packs.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

export async function racingLine(level, { binary = process.env.QB_BINARY, data }) {
  if (!binary) throw new Error('QB_BINARY names no desktop game to read the level with');
  const player = mkdtempSync(join(tmpdir(), 'qb-line-'));
  const game = spawn(binary, ['--headless', '--drive', '--data', data, '--data-dir', player], { stdio: ['pipe', 'pipe', 'ignore'] });
  const answers = createInterface({ input: game.stdout })[Symbol.asyncIterator]();
  const ask = async (command) => {
    game.stdin.write(command + '\n');
    const { value, done } = await answers.next();
    const answer = done ? { ok: false, error: 'the driver ended' } : JSON.parse(value);
    if (!answer.ok) throw new Error(`${command}: ${answer.error}`);
    return answer;
  };
  try {
    await ask(`prefs set levelNumber ${level}`);
    await ask('load GamePlay');
    const line = `"Levels/Level ${level}/Course/Racing line"`;
    const { children } = await ask(`get ${line}`);
    const points = [];
    for (let i = 0; i < children; ++i) {
      const { position: [x, , z] } = await ask(`get ${line}/[${i}]`);
      points.push({ x, z });
    }
    return points;
  } finally {
    game.stdin.end();
    await new Promise((resolve) => game.on('exit', resolve));
    rmSync(player, { recursive: true, force: true });
  }
}
