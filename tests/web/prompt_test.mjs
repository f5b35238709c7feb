// Going on without knowing the game's keys: outside the round Enter and
// Space act as Z, in the round they do not punch; where the game waits and
// nothing on the screen says so, a prompt in the page's language fades in
// over the picture (not in its pixels) after a while without a key and goes
// at the next key or touch, naming the pad's button after a pad was used
// and a tap on a touch screen.
//   node prompt_test.mjs PAGE_DIR DESKTOP_SIM
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {PORTRAIT, browserSuite, hold, open, openPhone, sleep, until} from './harness.mjs';

const suite = browserSuite();

// The prompt waits 4.5 s and fades in over half a second; a loaded machine
// may take much longer.
const PROMPT_WAIT_MS = 30000;
const prompt = (page) => page.$eval('#prompt', (element) => ({shown: !element.hidden, text: element.textContent,
                                                                opacity: Number(element.style.opacity)}));
const promptShown = (page) => until(page, () => !document.getElementById('prompt').hidden, PROMPT_WAIT_MS);
const promptGone = (page) => until(page, () => document.getElementById('prompt').hidden, 10000);
const passNow = (page) => page.evaluate(() => doromoka.pass);
// Waits for a few passes, so that the game has read the keys as they are now.
const passesGoBy = async (page, count = 3) => {
  const from = await passNow(page);
  await until(page, (wanted) => doromoka.pass >= wanted, 10000, from + count);
};

test('Enter goes on from the title and Space from the opening; in the round neither punches', async () => {
  const {page, console} = await open(suite.chromium.browser, suite.server.url, '?seed=7&watch=1');
  await until(page, () => window.doromoka && doromoka.scene === 'Start' && doromoka.pass > 2);
  await hold(page, 'Enter');
  await until(page, () => doromoka.scene === 'Opening', 10000);
  await passesGoBy(page);
  await hold(page, 'Space');
  await until(page, () => doromoka.scene === 'Game', 10000);
  await passesGoBy(page);
  // The round's punch: nothing while Enter, the keypad's Enter or Space is
  // held; Z itself then punches, so the keys were read.
  const punch = () => page.evaluate(() => [Number(doromoka.state.game.punch[0]), doromoka.state.game.charge]);
  for (const key of ['Enter', 'NumpadEnter', 'Space']) {
    await page.keyboard.down(key);
    await passesGoBy(page, 10);
    assert.deepEqual(await punch(), [0, 0], `${key} punched in the round`);
    await page.keyboard.up(key);
    await passesGoBy(page);
  }
  await page.keyboard.down('KeyZ');
  await until(page, () => Number(doromoka.state.game.punch[0]) !== 0 || doromoka.state.game.charge !== 0, 10000);
  await page.keyboard.up('KeyZ');
  assert.equal(await page.evaluate(() => doromoka.scene), 'Game');
  assert.deepEqual(console.filter((line) => /doromoka:|error/i.test(line)), []);
  await page.close();
});

test('at the title the prompt fades in after a wait, in the page\'s language, and goes at a key', async () => {
  const runs = [
    {language: 'ja', text: 'Z：はじめる'},
    {language: 'en-GB', text: 'Z: start'},
  ];
  for (const {language, text} of runs) {
    const {page} = await open(suite.chromium.browser, suite.server.url, '?seed=7', language);
    await until(page, () => window.doromoka && doromoka.scene === 'Start');
    await promptShown(page);
    // It keeps fading in, up to whole, while no key is pressed.
    await until(page, () => Number(document.getElementById('prompt').style.opacity) === 1, PROMPT_WAIT_MS);
    let now = await prompt(page);
    assert.equal(now.text, text, language);
    // It sits over the picture's foot, inside the picture, and takes no clicks.
    const [box, picture, events] = await page.evaluate(() => [
      document.getElementById('prompt').getBoundingClientRect().toJSON(),
      document.getElementById('screen').getBoundingClientRect().toJSON(),
      getComputedStyle(document.getElementById('prompt')).pointerEvents]);
    assert.ok(box.left >= picture.left && box.right <= picture.right && box.top >= picture.top &&
              box.bottom <= picture.bottom, `${JSON.stringify(box)} outside ${JSON.stringify(picture)}`);
    assert.equal(events, 'none');
    // A key that does nothing at the title takes it away, and the title stays.
    await hold(page, 'ShiftLeft');
    await promptGone(page);
    assert.equal(await page.evaluate(() => doromoka.scene), 'Start');
    // ...and after another wait it comes back.
    await promptShown(page);
    now = await prompt(page);
    assert.equal(now.text, text, language);
    await page.close();
  }
});

test('in the round no prompt shows however long no key is pressed', async () => {
  const {page} = await open(suite.chromium.browser, suite.server.url, '?seed=7');
  await until(page, () => window.doromoka && doromoka.scene === 'Start' && doromoka.pass > 2);
  await hold(page, 'KeyZ');
  await until(page, () => doromoka.scene === 'Opening', 10000);
  await passesGoBy(page);
  await hold(page, 'KeyZ');
  await until(page, () => doromoka.scene === 'Game', 10000);
  // Well past the wait, in passes of the game (not the test's clock).
  const from = await passNow(page);
  await until(page, (wanted) => doromoka.pass >= wanted, 60000, from + 60 * 7);
  assert.equal((await prompt(page)).shown, false);
  await page.close();
});

test('on a touch screen the prompt says tap, and a tap takes it away', async () => {
  const {page} = await openPhone(suite.chromium.browser, suite.server.url, '?seed=7', PORTRAIT);
  await until(page, () => window.doromoka && doromoka.scene === 'Start');
  await promptShown(page);
  assert.equal((await prompt(page)).text, 'タップ：はじめる');
  // A touch on the punch button is Z: the opening, where the prompt is gone.
  const button = await page.$eval('#punch', (element) => {
    const r = element.getBoundingClientRect();
    return {x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2};
  });
  const session = await page.createCDPSession();
  await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{...button, id: 1}]});
  await sleep(120);
  await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await until(page, () => doromoka.scene === 'Opening', 10000);
  await promptGone(page);
  await page.close();
});

// Pads as browsers name them; the maker's id gives the names printed on
// the buttons (by place: a Nintendo pad's south button reads B).
const PADS = [
  {id: 'test pad', south: 'A', west: 'X', start: 'Start'},
  {id: 'DualSense Wireless Controller (STANDARD GAMEPAD Vendor: 054c Product: 0ce6)',
   south: '×', west: '□', start: 'OPTIONS'},
  {id: '057e-2009-Pro Controller', south: 'B', west: 'Y', start: '+'},
];

test('after a pad was used the prompt, the pause screen and the line below name its buttons', async () => {
  for (const [index, pad] of PADS.entries()) {
    const page = await suite.chromium.browser.newPage();
    // One pad in the browser's standard layout, its buttons set by the test.
    await page.evaluateOnNewDocument((id) => {
      const buttons = Array.from({length: 17}, () => ({pressed: false, value: 0}));
      window.testPad = {id, index: 0, connected: true, mapping: 'standard', buttons, axes: [0, 0, 0, 0]};
      navigator.getGamepads = () => [window.testPad];
    }, pad.id);
    await open(suite.chromium.browser, suite.server.url, '?seed=7', 'ja', page);
    await until(page, () => window.doromoka && doromoka.scene === 'Start' && doromoka.pass > 2);
    // The d-pad's up: a press that does nothing at the title.
    await page.evaluate(() => {
      testPad.buttons[12] = {pressed: true, value: 1};
    });
    await passesGoBy(page);
    await page.evaluate(() => {
      testPad.buttons[12] = {pressed: false, value: 0};
    });
    await promptShown(page);
    assert.equal((await prompt(page)).text, `${pad.south}：はじめる`, pad.id);
    assert.equal(await page.evaluate(() => doromoka.scene), 'Start');
    assert.equal(await page.$eval('#howto', (line) => line.textContent),
                 `十字キー・スティック: 歩く　${pad.south}: パンチ・決定　${pad.start}: 一時停止`, pad.id);
    const named = await page.$$eval('#pause [data-pad-button]', (all) => all.map((e) => e.textContent));
    assert.deepEqual(named, [pad.south, pad.west, pad.south, pad.west, pad.start, pad.start], pad.id);
    if (index === 0) {
      // A key again: the key's name.
      await hold(page, 'ShiftLeft');
      await promptGone(page);
      await promptShown(page);
      assert.equal((await prompt(page)).text, 'Z：はじめる');
    }
    await page.close();
  }
});
