// The page's kept runs in headless chromium: a round played in real time
// with key presses is kept in the browser's storage with its recording, the
// table beside the canvas lists it with the yen the desktop's runner
// computes from that recording, a notice says it is the new best, and its
// button in the page's menu watches it as a real-time scripted play. Storage that is corrupt
// or disabled costs one console line, and the game plays on.
//   node kept_runs_test.mjs PAGE_DIR DESKTOP_SIM
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {browserSuite, goOnTo, hold, open, runDesktopSim, until} from './harness.mjs';

const suite = browserSuite();
const said = (console) => console.filter((line) => /doromoka:|error/i.test(line));

test('a round played to its end is kept, listed, replayable and watchable', async () => {
  const {page, console} = await open(suite.chromium.browser, suite.server.url, '?watch=1', 'en-GB');
  await until(page, () => window.doromoka && doromoka.scene === 'Start');
  // The table's script comes after the first picture.
  await until(page, () => document.getElementById('kept-runs').textContent.includes('No runs kept yet'), 10000);
  await goOnTo(page, 'Opening');
  await goOnTo(page, 'Game');
  for (const direction of ['ArrowRight', 'ArrowDown', 'ArrowLeft']) {
    await page.keyboard.down(direction);
    for (let i = 0; i < 4; ++i) {
      await hold(page, 'KeyZ', 100);
    }
    await page.keyboard.up(direction);
  }
  // The round's 90 seconds, in real time.
  await until(page, () => /^Result2?$/.test(doromoka.scene), 240000);
  const yen = await page.evaluate(() => doromoka.state.money);
  await until(page, () => doromoka.keptRuns && doromoka.keptRuns.length === 1, 5000);
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('doromoka.keptRuns')));
  assert.equal(stored.length, 1);
  assert.equal(stored[0].yen, yen);
  assert.equal(await page.evaluate(() => doromoka.lastRank), 1);
  assert.equal(await page.$eval('#kept-notice', (notice) => !notice.hidden && notice.textContent), 'New best!');
  const row = await page.$eval('#kept-runs tr', (tr) => tr.textContent);
  assert.ok(row.includes(`${yen.toLocaleString('en-US')} yen`), `the table reads ${row}`);

  // The desktop's runner, given the recording alone, ends the round with
  // the same yen.
  const keys = join(suite.work, 'kept.keys');
  writeFileSync(keys, stored[0].keys);
  const lines = runDesktopSim(['--keys', keys, '--seed', String(stored[0].seed), '--trace', '-'])
      .trim().split('\n').map((line) => JSON.parse(line));
  const ending = lines.find((line) => /^Result2?$/.test(line.scene));
  assert.equal(ending.money, yen, 'the desktop runner replays another take');
  assert.equal(ending.pass, stored[0].pass);
  process.stdout.write(`# a round of ${yen} yen kept, as the desktop's runner replays it\n`);

  // Its button, in the menu, watches it: the page's real-time scripted play of it.
  await page.click('#menu-button');
  await Promise.all([page.waitForNavigation(), page.click('#kept-runs button')]);
  const watched = new URLSearchParams(await page.evaluate(() => location.search));
  assert.equal(watched.get('keys'), stored[0].keys);
  assert.equal(watched.get('pass'), String(stored[0].pass));
  assert.equal(watched.get('seed'), String(stored[0].seed));
  assert.equal(watched.get('realtime'), '1');
  await until(page, () => window.doromoka && doromoka.pass > 30, 20000);
  assert.deepEqual(said(console), []);
  await page.close();
});

test('corrupt or disabled storage costs one console line, and the game plays on', async () => {
  const cases = [
    {name: 'corrupt', setUp: () => localStorage.setItem('doromoka.keptRuns', '{"not": "a table"')},
    {name: 'foreign', setUp: () => localStorage.setItem('doromoka.keptRuns', '[{"yen": "lots"}]')},
    {name: 'disabled', setUp: () => Object.defineProperty(window, 'localStorage', {
      get: () => { throw new Error('storage is disabled'); }})},
  ];
  for (const {name, setUp} of cases) {
    const page = await suite.chromium.browser.newPage();
    // The page's origin, for its storage, past the service worker of the
    // test before, which answers any address with the game's page.
    await page.setBypassServiceWorker(true);
    await page.goto(suite.server.url + 'files.json');
    await page.evaluate(() => localStorage.clear());
    if (name === 'disabled') {
      await page.evaluateOnNewDocument(setUp);
    } else {
      await page.evaluate(setUp);
    }
    await page.setBypassServiceWorker(false);
    const {console} = await open(suite.chromium.browser, suite.server.url, '', 'en-GB', page);
    await until(page, () => window.doromoka && doromoka.pass > 30 && doromoka.roundEnded, 20000);
    // A round's end with storage in this state: still nothing more said.
    await page.evaluate(() => doromoka.roundEnded(500, false, 10, 1, '10\n'));
    const lines = said(console);
    assert.equal(lines.length, 1, `${name}: ${JSON.stringify(lines)}`);
    assert.match(lines[0], /kept/);
    if (name !== 'disabled') {
      assert.equal(await page.evaluate(() => localStorage.getItem('doromoka.keptRuns.corrupt') !== null), true);
      assert.equal(await page.evaluate(() => JSON.parse(localStorage.getItem('doromoka.keptRuns')).length), 1);
    }
    await page.close();
  }
});
