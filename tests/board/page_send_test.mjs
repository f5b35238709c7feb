// Sending a round from the page, in Debian's headless chromium, with the
// web build served by a real doromoka-board: the daily button's round,
// played in real time with key presses, is offered for sending; refusals
// (too many, a board gone, a name the board refuses) each show one line of
// text; sent with a name, it is on the top ten and today's board under that
// name as text, with the yen the board computed, which is the round's; the
// name is remembered after a reload. A page on a plain static server shows
// no board and no offer.
//   node page_send_test.mjs PAGE_DIR DOROMOKA_BOARD
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {goOnTo, hold, open, pageDir, serve, until} from '../web/harness.mjs';
import {boardSuite} from './board_process.mjs';

const suite = boardSuite(process.argv[3], pageDir);

const answer = (page) => page.$eval('#board-answer', (line) => line.textContent);
const names = (page, index) => page.$$eval('#board section', (sections, i) =>
  [...sections[i].querySelectorAll('.name')].map((name) => ({text: name.textContent, markup: name.innerHTML})),
index);

async function sendAs(page, name) {
  await page.$eval('#board-name', (field) => { field.value = ''; });
  await page.type('#board-name', name);
  const before = await answer(page);
  await page.click('#board-send-button');
  await until(page, (was) => {
    const line = document.getElementById('board-answer').textContent;
    return line !== was && !line.startsWith('Sending');
  }, 300000, before);
  return answer(page);
}

test('the daily round is sent with a name and shown on the board as text', async () => {
  const {page, console} = await open(suite.chromium.browser, suite.board.url, '', 'en-GB');
  await until(page, () => !document.getElementById('board').hidden && document.getElementById('daily'), 60000);
  assert.equal(await page.$eval('#board-send', (form) => form.hidden), true);
  const daily = await (await fetch(new URL('api/daily', suite.board.url))).json();
  await page.click('#menu-button');
  await Promise.all([page.waitForNavigation({waitUntil: 'load'}), page.click('#daily')]);
  await page.evaluate(() => window.addEventListener('doromoka-round', (event) => {
    window.roundSeen = event.detail;
  }));
  await until(page, () => window.doromoka && doromoka.scene === 'Start', 60000);
  await goOnTo(page, 'Opening');
  await goOnTo(page, 'Game');
  // Walking and punching for a while: some passers-by drop coins.
  for (let lap = 0; lap < 6; ++lap) {
    for (const direction of ['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp']) {
      await page.keyboard.down(direction);
      for (let i = 0; i < 4; ++i) await hold(page, 'KeyZ', 100);
      await page.keyboard.up(direction);
    }
  }
  // The round's 90 seconds, in real time.
  await until(page, () => /^Result2?$/.test(doromoka.scene), 240000);
  await until(page, () => window.roundSeen && !document.getElementById('board-send').hidden, 10000);
  const round = await page.evaluate(() => window.roundSeen);
  // The offer waits in the menu, marked on its button.
  assert.equal(await page.$eval('#menu-button', (button) => button.classList.contains('news')), true);
  await page.click('#menu-button');
  assert.equal(round.first, true);
  assert.match(round.keys, new RegExp(`^# seed: ${daily.seed}$`, 'm'));

  // Refusals: one line each, and the offer stays.
  await page.setRequestInterception(true);
  const refuse = (request) => {
    if (!request.url().endsWith('/api/runs')) return request.continue();
    if (refuse.mode === 'busy') {
      return request.respond({status: 429, headers: {'Retry-After': '30'}, contentType: 'application/json',
                              body: JSON.stringify({error: 'too many submissions from this address'})});
    }
    return request.abort('connectionrefused');
  };
  page.on('request', refuse);
  refuse.mode = 'busy';
  assert.equal(await sendAs(page, 'Jo'), 'Not sent (429): Too many rounds sent; try again later — try again in 30 s');
  refuse.mode = 'gone';
  assert.equal(await sendAs(page, 'Jo'), 'The board could not be reached');
  page.off('request', refuse);
  await page.setRequestInterception(false);
  const refused = await sendAs(page, '<b>x</b>');
  assert.equal(refused, 'Not sent (400): The name has a character a name cannot have');
  assert.equal(await page.$$eval('#board b', (bold) => bold.length), 0, 'a name became markup');

  // Sent: on the top ten and today's board, as text, with the round's yen.
  const name = '&amp; "Jo"';
  assert.equal(await sendAs(page, name), `Rank 1, ${round.yen.toLocaleString('en-US')} yen`);
  await until(page, () => document.querySelectorAll('#board .name').length === 2, 20000);
  for (const table of [0, 1]) {
    assert.deepEqual(await names(page, table), [{text: name, markup: '&amp;amp; "Jo"'}]);
  }
  const best = await (await fetch(new URL('api/scores?limit=10', suite.board.url))).json();
  assert.deepEqual(best.scores.map((entry) => [entry.name, entry.yen, entry.seed]),
                   [[name, round.yen, daily.seed]]);
  assert.equal(await page.$eval('#board-send-button', (button) => button.disabled), true);
  process.stdout.write(`# the daily round of ${round.yen} yen is on the board under ${name}\n`);

  // A later round of the same page is not offered.
  await page.evaluate(() => window.dispatchEvent(new CustomEvent('doromoka-round', {
    detail: {yen: 5, good: false, pass: 9, seed: 1, keys: '# seed: 1\n', first: false}})));
  assert.match(await answer(page), /Only the first round after the page opens can be sent/);
  assert.equal(await page.$eval('#board-send-button', (button) => button.disabled), true);

  // The name is remembered.
  await page.reload({waitUntil: 'load'});
  assert.equal(await page.$eval('#board-name', (field) => field.value), name);
  assert.deepEqual(console.filter((line) => /page error/.test(line)), []);
  // The board's Content-Security-Policy takes the whole page as it is.
  assert.deepEqual(console.filter((line) => /Content Security Policy/.test(line)), []);
  await page.close();
});

test('a page on a plain static server shows no board and no offer', async () => {
  const server = await serve(pageDir);
  try {
    const {page} = await open(suite.chromium.browser, server.url, '', 'en-GB');
    await until(page, () => window.doromoka && doromoka.scene === 'Start', 60000);
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('doromoka-round', {
      detail: {yen: 5, good: false, pass: 9, seed: 1, keys: '# seed: 1\n', first: true}})));
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.deepEqual(await page.evaluate(() => [document.getElementById('board').hidden,
                                                document.getElementById('board-send').hidden]),
                     [true, true]);
    await page.close();
  } finally {
    server.close();
  }
});
