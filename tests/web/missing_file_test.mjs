// A picture missing from the page's folder: the page names it once in the
// console and the game runs on, as the desktop does.
//   node missing_file_test.mjs PAGE_DIR DESKTOP_SIM
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {hold, launch, open, serve, until} from './harness.mjs';

test('a missing picture is named once and the game runs on', async () => {
  const server = await serve(undefined, ['File/Graph/coin.png']);
  const chromium = await launch();
  try {
    const {page, console} = await open(chromium.browser, server.url, '?seed=7');
    await until(page, () => window.doromoka && doromoka.scene === 'Start' && doromoka.pass > 5);
    await hold(page, 'KeyZ');
    await until(page, () => doromoka.scene === 'Opening', 5000);
    await hold(page, 'KeyZ');
    await until(page, () => doromoka.scene === 'Game', 5000);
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
