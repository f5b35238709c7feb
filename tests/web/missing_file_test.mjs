// A picture missing from the page's folder: the page names it once in the
// console and the game runs on, as the desktop does. Without its baked
// glyphs the page names them and draws its text from the font.
//   node missing_file_test.mjs PAGE_DIR DESKTOP_SIM
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {compareCanvas, goOnTo, launch, open, runDesktopSim, serve, sourceRoot, until} from './harness.mjs';

test('a missing picture is named once and the game runs on', async () => {
  const server = await serve(undefined, ['File/Graph/coin.png']);
  const chromium = await launch();
  try {
    const {page, console} = await open(chromium.browser, server.url, '?seed=7');
    await until(page, () => window.doromoka && doromoka.scene === 'Start' && doromoka.pass > 5);
    await goOnTo(page, 'Opening');
    await goOnTo(page, 'Game');
    const inRound = await page.evaluate(() => doromoka.pass);
    await until(page, (from) => doromoka.pass > from + 60, 10000, inRound);
    const named = console.filter((line) => line.includes('coin.png'));
    assert.deepEqual(named, ['doromoka: cannot load File/Graph/coin.png: No such file or directory']);
    assert.deepEqual(console.filter((line) => /page error|Aborted/.test(line)), []);
    await page.close();
  } finally {
    await chromium.close();
    server.close();
  }
});

test('without its baked glyphs the page says so and draws its text from the font', async () => {
  const server = await serve(undefined, ['font/glyphs-ja.pack']);
  const chromium = await launch();
  const work = mkdtempSync(join(tmpdir(), 'doromoka-web-'));
  try {
    const keys = join(sourceRoot, 'tests/replays/chase_punch_and_collect.keys');
    const shot = join(work, 'shot.png');
    runDesktopSim(['--frames', '400', '--seed', '3', '--keys', keys, '--shot', `400:${shot}`]);
    const script = encodeURIComponent(readFileSync(keys, 'utf8'));
    const {page, console} = await open(chromium.browser, server.url, `?seed=3&pass=400&keys=${script}`);
    await until(page, () => window.doromoka && doromoka.shownPass === 400, 30000);
    // The clock and the money, at the top right, in the font's own glyphs.
    const hudText = [400, 0, 240, 70];
    const difference = await compareCanvas(page, shot, [hudText]);
    assert.equal(difference.outside, 0, `the picture differs outside the text: ${JSON.stringify(difference)}`);
    assert.ok(difference.inside > 0, 'the text is drawn with the desktop\'s glyphs after all');
    const named = console.filter((line) => line.startsWith('doromoka:'));
    assert.equal(named.length, 1, named.join('\n'));
    assert.match(named[0], /^doromoka: cannot read the glyphs \/font\/glyphs-ja\.pack \(/);
    await page.close();
  } finally {
    await chromium.close();
    server.close();
    rmSync(work, {recursive: true, force: true});
  }
});
