// The page's score board in Debian's headless chromium: shown, names as
// text, today's board and its button, when doromoka-board serves the page;
// nothing when another server does. The page's own files suffice (no game).
//   node page_board_test.mjs DOROMOKA_BOARD
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {copyFileSync, mkdirSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {launch, serve, sourceRoot} from '../web/harness.mjs';
import {startBoard, stopBoard} from './board_process.mjs';

const boardProgram = process.argv[2];
const folder = mkdtempSync(join(tmpdir(), 'doromoka-page-board-'));
const web = join(folder, 'web');
let board;
let boardUrl;
let chromium;

function standingStill(seed) {
  return `# seed: ${seed}\n2\n1 Z\n2\n1 Z\n5410\n`;
}

async function submit(name, keys) {
  const response = await fetch(new URL('api/runs', boardUrl), {
    method: 'POST', headers: {'Content-Type': 'application/json'}, body: JSON.stringify({name, keys}),
  });
  return {status: response.status, body: await response.json()};
}

before(async () => {
  mkdirSync(web);
  for (const file of ['index.html', 'page.css', 'texts.js', 'menu.js', 'board.js']) {
    copyFileSync(join(sourceRoot, 'kit/web/page', file), join(web, file));
  }
  const started = await startBoard(boardProgram, join(folder, 'board.sqlite'), web);
  board = started.process;
  boardUrl = started.url;
  chromium = await launch();
});

after(async () => {
  if (chromium) await chromium.close();
  if (board) await stopBoard(board);
  rmSync(folder, {recursive: true, force: true});
});

test('served by the board, the page shows the best runs and today\'s, names as text', async () => {
  const daily = await (await fetch(new URL('api/daily', boardUrl))).json();
  const odd = 'Tom & "<i>"';  // "<" and ">" are refused: a name is text
  assert.equal((await submit(odd, standingStill(91))).status, 400);
  assert.equal((await submit('Tom & "Jerry"', standingStill(92))).status, 201);
  assert.equal((await submit('今日の人', standingStill(daily.seed))).status, 201);

  const page = await chromium.browser.newPage();
  await page.goto(boardUrl, {waitUntil: 'load'});
  await page.waitForSelector('#board:not([hidden]) #daily', {timeout: 60000});
  const shown = await page.evaluate(() => [...document.querySelectorAll('#board section')].map((section) => ({
    title: section.querySelector('h2').textContent,
    names: [...section.querySelectorAll('.name')].map((name) => name.textContent),
    markup: [...section.querySelectorAll('.name')].map((name) => name.innerHTML),
  })));
  assert.equal(shown.length, 2);
  assert.deepEqual(shown[0].names.slice().sort(), ['Tom & "Jerry"', '今日の人'].sort());
  assert.ok(shown[0].markup.includes('Tom &amp; "Jerry"'));
  assert.match(shown[1].title, new RegExp(daily.day));
  assert.deepEqual(shown[1].names, ['今日の人']);

  // The daily button, in the menu, plays today's seed.
  await page.click('#menu-button');
  await Promise.all([page.waitForNavigation({waitUntil: 'load'}), page.click('#daily')]);
  assert.equal(new URL(page.url()).searchParams.get('seed'), String(daily.seed));
  await page.close();
});

test('each name keeps to its own row and column, however it is written', async () => {
  const names = ['ＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷ', 'a\u20dd\u20dd', 'x\u0364\u0364y\u0364\u0364',
                 'ﷺﷺﷺﷺﷺﷺﷺﷺ'];
  let seed = 300;
  for (const name of names) assert.equal((await submit(name, standingStill(seed++))).status, 201, name);
  const page = await chromium.browser.newPage();
  await page.goto(boardUrl, {waitUntil: 'load'});
  await page.waitForSelector('#board:not([hidden]) #daily', {timeout: 60000});
  const rows = await page.evaluate(() => [...document.querySelectorAll('#board section:first-of-type li')]
    .map((item) => {
      const box = (element) => {
        const r = element.getBoundingClientRect();
        return {left: r.left, right: r.right, top: r.top, bottom: r.bottom};
      };
      return {row: box(item), name: box(item.querySelector('.name')), yen: box(item.querySelector('.yen'))};
    }));
  assert.ok(rows.length >= names.length);
  for (const [i, {row, name, yen}] of rows.entries()) {
    assert.ok(name.top >= row.top && name.bottom <= row.bottom, `row ${i}: ${JSON.stringify({row, name})}`);
    assert.ok(name.right <= yen.left, `row ${i}: ${JSON.stringify({name, yen})}`);
    if (i > 0) assert.ok(rows[i - 1].row.bottom <= row.top, `row ${i} over row ${i - 1}`);
  }
  await page.close();
});

test('served by another server, the page shows no board', async () => {
  const server = await serve(web);
  try {
    const page = await chromium.browser.newPage();
    await page.goto(server.url, {waitUntil: 'load'});
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.equal(await page.evaluate(() => document.getElementById('board').hidden), true);
    await page.close();
  } finally {
    server.close();
  }
});
