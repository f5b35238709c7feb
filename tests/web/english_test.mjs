// The page in English against the desktop's window in English: the same key
// script replayed in both ends on the same picture, the text drawn with the
// English face included (outside the window's end-of-replay notice).
//   node english_test.mjs PAGE_DIR DESKTOP_SIM DESKTOP_GAME   (under scripts/with-xvfb.sh)
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawn, execFileSync} from 'node:child_process';
import {existsSync, readFileSync, symlinkSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {browserSuite, compareCanvas, open, sourceRoot, until} from './harness.mjs';

const desktopGame = resolve(process.argv[4] || 'build/debug/doromoka');
// Where the window draws its notice at the end of a replay
// (kit::WindowOverlay::kEndNoticeArea).
const END_NOTICE = [40, 330, 560, 84];

const suite = browserSuite();

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const lines = (path) => (existsSync(path) ? readFileSync(path, 'utf8').split('\n').length - 1 : 0);

// The desktop's window replays `keys` in English and is photographed on
// its last picture.
async function desktopEnding(keys, passes) {
  symlinkSync(join(sourceRoot, 'File'), join(suite.work, 'File'));  // the game's data
  const trace = join(suite.work, 'desktop.trace');
  const shot = join(suite.work, 'desktop.png');
  const game = spawn(desktopGame, ['--lang', 'en', '--no-settings', '--scale', '1', '--replay', keys,
                                   '--trace', trace],
                     {cwd: suite.work, env: {...process.env, HOME: suite.work, SDL_AUDIODRIVER: 'dummy'}, stdio: 'ignore'});
  try {
    for (let i = 0; i < 600 && lines(trace) <= passes; ++i) {
      await sleep(100);
    }
    assert.equal(lines(trace), passes + 1, 'the window did not reach the end of the script');
    await sleep(1000);  // the end's notice is up
    const window = execFileSync('xdotool', ['search', '--onlyvisible', '--classname', 'doromoka'])
                       .toString().trim().split('\n')[0];
    execFileSync('import', ['-window', window, shot]);
  } finally {
    game.kill();
  }
  return shot;
}

test('the page in English shows the picture of the desktop in English', async () => {
  const name = 'title_and_opening';
  const keys = join(sourceRoot, `tests/replays/${name}.keys`);
  const script = readFileSync(keys, 'utf8');
  const passes = script.split('\n').filter((line) => line && !line.startsWith('#'))
                     .reduce((sum, line) => sum + Number(line.trim().split(/\s+/)[0]), 0);
  const seed = Number(/seed: (\d+)/.exec(script)[1]);
  const shot = await desktopEnding(keys, passes);
  const query = `?seed=${seed}&pass=${passes}&lang=en&keys=${encodeURIComponent(script)}`;
  const {page, console} = await open(suite.chromium.browser, suite.server.url, query);
  await until(page, (p) => window.doromoka && doromoka.shownPass === p, 60000, passes);
  const difference = await compareCanvas(page, shot, [END_NOTICE]);
  assert.equal(difference.outside, 0, `the English story differs: ${JSON.stringify(difference)}`);
  assert.ok(difference.inside > 1000, 'the window showed no end-of-replay notice');
  assert.deepEqual(console.filter((line) => /doromoka:|error/i.test(line)), []);
  await page.close();
});
