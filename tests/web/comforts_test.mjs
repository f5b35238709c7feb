// What a player expects of a page: M mutes and − + set the volume, O turns
// the HUD's outline off (on at first), kept in
// the browser's storage for the next visit; the fullscreen button reached
// and pressed by keyboard; the page's language following the game's; a
// label on the picture; and a line saying how to play with the device's
// controls.
//   node comforts_test.mjs PAGE_DIR DESKTOP_SIM
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {PORTRAIT, browserSuite, goOnTo, hold, open, openPhone, until} from './harness.mjs';

const suite = browserSuite();

const level = (page) => page.evaluate(() => ({stored: JSON.parse(localStorage.getItem('doromoka.settings') || '{}'),
                                               gain: doromoka.audio.output && doromoka.audio.output.gain.value,
                                               level: doromoka.audio.level}));

test('M mutes, − and + step the volume, and the next visit keeps them', async () => {
  const {page} = await open(suite.chromium.browser, suite.server.url, '?seed=7');
  await until(page, () => window.doromoka && doromoka.presents >= 2);
  await hold(page, 'ShiftLeft');  // sound starts with a first key press
  await until(page, () => doromoka.audio.output !== null, 5000);
  await hold(page, 'Minus');
  await hold(page, 'Minus');
  let now = await level(page);
  assert.equal(now.stored.volume, 80);
  assert.ok(Math.abs(now.gain - 0.8) < 1e-6, `gain ${now.gain}`);
  await hold(page, 'Equal');
  // The line under the picture says so for a moment.
  await page.keyboard.down('KeyM');
  await until(page, () => /消音/.test(document.getElementById('howto').textContent), 5000);
  await page.keyboard.up('KeyM');
  // The sound glides down over a few milliseconds, not in one sample.
  await until(page, () => doromoka.audio.output.gain.value === 0, 5000);
  now = await level(page);
  assert.deepEqual([now.stored.volume, now.stored.muted, now.gain], [90, true, 0]);
  await page.reload({waitUntil: 'load'});
  await until(page, () => window.doromoka && doromoka.presents >= 2);
  assert.equal((await level(page)).level, 0, 'the mute was not kept');
  await hold(page, 'KeyM');
  now = await level(page);
  assert.deepEqual([now.stored.volume, now.stored.muted, now.level], [90, false, 0.9]);
  await page.close();
});

test('− and + while muted set the level the sound comes back at, and say so', async () => {
  const {page} = await open(suite.chromium.browser, suite.server.url, '?seed=7');
  await until(page, () => window.doromoka && doromoka.presents >= 2);
  await page.evaluate(() => localStorage.removeItem('doromoka.settings'));
  await page.reload({waitUntil: 'load'});
  await until(page, () => window.doromoka && doromoka.presents >= 2);
  await hold(page, 'KeyM');
  await page.keyboard.down('Minus');
  await until(page, () => /消音（戻すと音量 90%）/.test(document.getElementById('howto').textContent), 5000);
  await page.keyboard.up('Minus');
  let now = await level(page);
  assert.deepEqual([now.stored.volume, now.stored.muted, now.level], [90, true, 0]);
  await hold(page, 'Equal');
  await hold(page, 'Equal');
  now = await level(page);
  assert.deepEqual([now.stored.volume, now.stored.muted, now.level], [100, true, 0]);
  await hold(page, 'KeyM');
  now = await level(page);
  assert.deepEqual([now.stored.volume, now.stored.muted, now.level], [100, false, 1]);
  await page.close();
});

// Dark pixels around the round's clock, at the top right of the canvas.
const clockEdge = (page) => page.evaluate(() => {
  const data = document.getElementById('screen').getContext('2d').getImageData(548, 0, 90, 26).data;
  let dark = 0;
  for (let i = 0; i < data.length; i += 4) {
    dark += data[i] < 26 && data[i + 1] < 26 && data[i + 2] < 26;
  }
  return dark;
});

test('the HUD is outlined at first, O turns it off, and the next visit keeps it', async () => {
  const {page} = await open(suite.chromium.browser, suite.server.url, '?seed=7');
  await until(page, () => window.doromoka && doromoka.presents >= 2);
  assert.equal(await page.evaluate(() => doromoka.hudOutline), true);
  await goOnTo(page, 'Opening');
  await goOnTo(page, 'Game');
  const outlined = await clockEdge(page);
  await hold(page, 'KeyO');
  await until(page, () => /Outlined|縁取り/.test(document.getElementById('howto').textContent), 5000);
  const from = await page.evaluate(() => doromoka.presents);
  await until(page, (n) => doromoka.presents > n + 3, 5000, from);
  const plain = await clockEdge(page);
  assert.ok(outlined > plain + 40, `no dark edge around the clock at first (${outlined} against ${plain})`);
  assert.equal(await page.evaluate(() => JSON.parse(localStorage.getItem('doromoka.settings')).hudOutline), false);
  await page.reload({waitUntil: 'load'});
  await until(page, () => window.doromoka && doromoka.presents >= 2);
  assert.equal(await page.evaluate(() => doromoka.hudOutline), false, 'the outline\'s absence was not kept');
  await page.close();
});

test('Tab reaches the menu and fullscreen buttons and Enter presses one; F toggles fullscreen', async () => {
  const {page} = await open(suite.chromium.browser, suite.server.url, '?seed=7');
  await until(page, () => window.doromoka && doromoka.presents >= 2);
  // On a 4:3 page (800 x 600) the button sits under the picture, not on it.
  const [button, picture] = await page.evaluate(() => ['fullscreen', 'screen'].map((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return {top: r.top, bottom: r.bottom, left: r.left, right: r.right};
  }));
  assert.ok(button.top >= picture.bottom && button.bottom <= 600, `${JSON.stringify(button)} ${JSON.stringify(picture)}`);
  // The menu's button first, then fullscreen.
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'menu-button');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'fullscreen');
  await page.keyboard.press('Enter');
  await until(page, () => document.fullscreenElement !== null, 5000);
  await page.keyboard.press('KeyF');
  await until(page, () => document.fullscreenElement === null, 5000);
  assert.equal(await page.evaluate(() => doromoka.scene), 'Start', 'Enter or F reached the game');
  await page.close();
});

test('the page speaks the game\'s language, labels the picture and says how to play', async () => {
  const runs = [
    {language: 'en-GB', lang: 'en', line: /^Arrow keys: walk/, words: ['Paused', 'Menu', 'Punch']},
    {language: 'ja', lang: 'ja', line: /^矢印キー: 歩く/, words: ['一時停止', 'メニュー', 'パンチ']},
    // No translation: the game's own language.
    {language: 'fr', lang: 'ja', line: /^矢印キー/, words: ['一時停止', 'メニュー', 'パンチ']},
  ];
  for (const {language, lang, line, words} of runs) {
    const {page} = await open(suite.chromium.browser, suite.server.url, '?seed=7', language);
    await until(page, (l) => window.doromoka && doromoka.presents >= 2 && document.documentElement.lang === l,
                10000, lang);
    assert.match(await page.$eval('#howto', (element) => element.textContent), line, language);
    assert.match(await page.$eval('#screen', (element) => element.getAttribute('aria-label')), /Doromoka/);
    // The page's own words too: the pause screen, the menu's button, Z's label.
    assert.deepEqual(await page.evaluate(() => [
      [...document.querySelectorAll('#pause .title span')].filter((e) => getComputedStyle(e).display !== 'none')
        .map((e) => e.textContent).join(''),
      document.getElementById('menu-button').textContent, document.getElementById('punch').getAttribute('aria-label'),
    ]), words, language);
    await page.close();
  }
  const {page} = await openPhone(suite.chromium.browser, suite.server.url, '?seed=7', PORTRAIT);
  await until(page, () => window.doromoka && doromoka.presents >= 2);
  assert.equal(await page.$eval('#howto', (element) => element.dataset.device), 'touch');
  await page.close();
});
