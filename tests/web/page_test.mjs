// The web build in headless chromium, played as a person would: the title,
// Z into the opening and the round, the arrows, pausing and a gamepad.
//   node page_test.mjs PAGE_DIR DESKTOP_SIM
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {browserSuite, compareCanvas, hold, open, runDesktopSim, sleep, until} from './harness.mjs';

const suite = browserSuite();

const passNow = (page) => page.evaluate(() => doromoka.pass);
const camera = (page) => page.evaluate(() => doromoka.state && doromoka.state.game && doromoka.state.game.camera);

test('the title appears as on the desktop, and sound starts with the first key press', async () => {
  const page = await suite.chromium.browser.newPage();
  // Counts the sounds the browser is decoding at once.
  await page.evaluateOnNewDocument(() => {
    window.decodes = {now: 0, most: 0, done: 0};
    const decode = AudioContext.prototype.decodeAudioData;
    AudioContext.prototype.decodeAudioData = function(...args) {
      decodes.now += 1;
      decodes.most = Math.max(decodes.most, decodes.now);
      return decode.apply(this, args).finally(() => {
        decodes.now -= 1;
        decodes.done += 1;
      });
    };
  });
  const {console} = await open(suite.chromium.browser, suite.server.url, '?seed=7', 'ja', page);
  await until(page, () => window.doromoka && doromoka.presents >= 3);
  const shot = join(suite.work, 'title.png');
  runDesktopSim(['--frames', '2', '--shot', `2:${shot}`]);
  const difference = await compareCanvas(page, shot);
  assert.equal(difference.outside, 0, `the title differs from the desktop's in ${JSON.stringify(difference)}`);
  assert.equal(await page.evaluate(() => doromoka.scene), 'Start');
  // Browsers keep a page's sound suspended until the player presses something;
  // the first key press starts it.
  await until(page, () => doromoka.audio.context !== null);
  await hold(page, 'ShiftLeft');
  await until(page, () => doromoka.audio.context.state === 'running', 5000);
  // The title's music is the first sound to play, and the sounds are decoded
  // one at a time, so that decoding leaves the game a core of its own.
  await until(page, () => doromoka.soundsStarted.length > 0, 10000);
  assert.equal(await page.evaluate(() => doromoka.soundsStarted[0]), 'File/Sound/BGM/RezededeTitle.mp3');
  // Every effect and the round's music are decoded on the title; the
  // endings' music waits for the round.
  await until(page, (wanted) => JSON.stringify([...doromoka.audio.sounds.values()]
    .filter((sound) => !sound.buffer).map((sound) => sound.path).sort()) === wanted, 20000,
              JSON.stringify(['File/Sound/BGM/RezededeBAD.mp3', 'File/Sound/BGM/RezededeEnding.mp3']));
  assert.equal(await page.evaluate(() => decodes.most), 1);
  assert.deepEqual(console.filter((line) => /doromoka:|error/i.test(line)), []);
  await page.close();
});

// Presses and lets go of `code` in one task of the page, so that no pass
// can read the keys in between: a tap shorter than a frame.
const tapWithinAPass = (page, code) => page.evaluate((key) => {
  window.dispatchEvent(new KeyboardEvent('keydown', {code: key}));
  window.dispatchEvent(new KeyboardEvent('keyup', {code: key}));
}, code);

test('Z leads to the opening, Z again to the round, and the arrows move the view', async () => {
  const {page, console} = await open(suite.chromium.browser, suite.server.url, '?seed=7&watch=1');
  await until(page, () => window.doromoka && doromoka.scene === 'Start');
  // A tap let go before the next pass still counts, and counts once: the
  // opening asks for a new press of its own.
  await tapWithinAPass(page, 'KeyZ');
  await until(page, () => doromoka.scene === 'Opening', 5000);
  const opened = await passNow(page);
  await until(page, (from) => doromoka.pass > from + 20, 5000, opened);
  assert.equal(await page.evaluate(() => doromoka.scene), 'Opening');
  await hold(page, 'KeyZ');
  await until(page, () => doromoka.scene === 'Game', 5000);
  // The hero starts near the top-left corner, where the view cannot move
  // further left or up.
  const start = await camera(page);
  await page.keyboard.down('ArrowRight');
  await until(page, () => doromoka.state.game.camera[0] > 100, 10000);
  await page.keyboard.up('ArrowRight');
  await page.keyboard.down('ArrowDown');
  await until(page, () => doromoka.state.game.camera[1] > 100, 10000);
  await page.keyboard.up('ArrowDown');
  const moved = await camera(page);
  assert.ok(moved[0] > start[0] && moved[1] > start[1], `the view went from ${start} to ${moved}`);
  await page.keyboard.down('ArrowLeft');
  await page.keyboard.down('ArrowUp');
  await until(page, (from) => doromoka.state.game.camera[0] < from[0] - 50 &&
                              doromoka.state.game.camera[1] < from[1] - 50, 10000, moved);
  await page.keyboard.up('ArrowLeft');
  await page.keyboard.up('ArrowUp');
  assert.deepEqual(console.filter((line) => /doromoka:|error/i.test(line)), []);
  await page.close();
});

test('Esc pauses and resumes; a hidden tab pauses', async () => {
  const {page} = await open(suite.chromium.browser, suite.server.url, '?seed=7');
  await until(page, () => window.doromoka && doromoka.pass > 10);
  await hold(page, 'Escape');
  await until(page, () => doromoka.paused);
  assert.equal(await page.evaluate(() => document.getElementById('pause').hidden), false);
  // The music and effects hold where they are.
  await until(page, () => doromoka.audio.context && doromoka.audio.context.state === 'suspended', 5000);
  const stoppedAt = await passNow(page);
  await sleep(500);
  assert.ok(await passNow(page) <= stoppedAt + 1, 'passes went on while paused');
  // Z tapped in the pause, and Z pressed there and still held after it, are
  // no presses for the title.
  await hold(page, 'KeyZ');
  await page.keyboard.down('KeyZ');
  await hold(page, 'Escape');
  await until(page, () => !doromoka.paused && doromoka.pass > 30);
  const back = await passNow(page);
  await until(page, (from) => doromoka.pass > from + 10, 5000, back);
  assert.equal(await page.evaluate(() => doromoka.scene), 'Start', 'a key pressed in the pause acted after it');
  await page.keyboard.up('KeyZ');
  await until(page, () => doromoka.audio.context.state === 'running', 5000);
  const resumedAt = await passNow(page);
  await sleep(300);
  assert.ok(await passNow(page) > resumedAt, 'no pass ran after resuming');

  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await until(page, () => doromoka.paused, 2000);
  await page.close();
});

// A page with a standard pad whose buttons and axes the test sets, and
// press(BUTTON, PRESSED) to set a button.
async function openWithPad() {
  const page = await suite.chromium.browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const buttons = Array.from({length: 17}, () => ({pressed: false, value: 0}));
    window.testPad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', buttons,
                      axes: [0, 0, 0, 0], timestamp: 0};
    navigator.getGamepads = () => [window.testPad];
  });
  await page.goto(suite.server.url + '?seed=7&watch=1');
  const press = (index, pressed) => page.evaluate((i, p) => {
    testPad.buttons[i] = {pressed: p, value: p ? 1 : 0};
  }, index, pressed);
  return {page, press};
}

// Two animation frames: the page looks at the pads in each, paused or not.
const twoFrames = (page) => page.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

test('a gamepad walks with its d-pad and stick, punches with A and pauses with Start', async () => {
  const {page, press} = await openWithPad();
  // Holds a button until the game has answered, then lets it go and waits
  // until the page has seen it up (two passes, or two animation frames while
  // paused), so that the next press is a new one: a fixed short tap could
  // fall between two frames of a busy machine.
  const holdUntil = async (index, predicate, what) => {
    await press(index, true);
    await until(page, predicate, 10000).catch(async (error) => {
      throw new Error(`${what}: ${JSON.stringify(await page.evaluate(() => [doromoka.pass, doromoka.scene, doromoka.paused]))} ${error}`);
    });
    await press(index, false);
    await twoFrames(page);
    const released = await page.evaluate(() => doromoka.pass);
    await until(page, (pass) => doromoka.paused || doromoka.pass > pass + 1, 10000, released);
  };
  await until(page, () => window.doromoka && doromoka.scene === 'Start');
  await holdUntil(0, () => doromoka.scene === 'Opening', 'A did not advance the title');
  await holdUntil(2, () => doromoka.scene === 'Game', 'X did not advance the opening');
  await press(15, true);  // d-pad right
  await until(page, () => doromoka.state.game.camera[0] > 60, 10000);
  await press(15, false);
  const right = await camera(page);
  await page.evaluate(() => { testPad.axes = [0.05, 0.9, 0, 0]; });  // the stick down
  await until(page, () => doromoka.state.game.camera[1] > 60, 10000);
  await page.evaluate(() => { testPad.axes = [0.1, 0.1, 0, 0]; });  // inside the dead zone
  const down = await camera(page);
  assert.ok(down[1] > right[1], `the stick moved the view from ${right} to ${down}`);
  await sleep(200);
  const rest = await camera(page);
  await sleep(300);
  assert.deepEqual(await camera(page), rest, 'the stick inside its dead zone still walks');
  await holdUntil(9, () => doromoka.paused, 'Start did not pause');
  await holdUntil(9, () => !doromoka.paused, 'Start did not resume');
  await page.close();
});

test('a pad button pressed in the pause and held through it is no press', async () => {
  const {page, press} = await openWithPad();
  await until(page, () => window.doromoka && doromoka.scene === 'Start' && doromoka.pass > 10);
  await press(9, true);  // Start pauses
  await until(page, () => doromoka.paused, 10000);
  await press(9, false);
  await twoFrames(page);
  await press(0, true);  // A pressed in the pause, and held
  await twoFrames(page);
  await press(9, true);  // Start resumes
  await until(page, () => !doromoka.paused, 10000);
  await press(9, false);
  const back = await passNow(page);
  await until(page, (from) => doromoka.pass > from + 20, 10000, back);
  assert.equal(await page.evaluate(() => doromoka.scene), 'Start', 'a button pressed in the pause acted after it');
  // Let go and pressed again: a press.
  await press(0, false);
  await twoFrames(page);
  const released = await passNow(page);
  await until(page, (from) => doromoka.pass > from + 1, 10000, released);
  await press(0, true);
  await until(page, () => doromoka.scene === 'Opening', 10000);
  await page.close();
});

test("a sound's fourth play at once restarts the oldest of its three voices", async () => {
  const {page} = await open(suite.chromium.browser, suite.server.url, '?seed=7');
  await until(page, () => window.doromoka && doromoka.pass > 5);
  await hold(page, 'ShiftLeft');
  const result = await page.evaluate(async () => {
    const audio = doromoka.audio;
    let handle = null;
    for (const [key, sound] of audio.sounds) {
      if (sound.path === 'File/Sound/attack.mp3') {
        handle = key;
      }
    }
    const sound = audio.sounds.get(handle);
    // Its file comes after the first picture, then it is decoded: 20 s at most.
    for (let i = 0; i < 400 && !sound.buffer; ++i) {
      await new Promise((done) => setTimeout(done, 50));
    }
    if (!sound.buffer) {
      return 'attack.mp3 was never decoded';
    }
    const nodes = [];
    for (let i = 0; i < 4; ++i) {
      audio.play(handle, false);
      nodes.push(sound.voices.map((voice) => voice && voice.node));
    }
    const first = nodes[0][0];
    return {voices: sound.voices.length, live: sound.voices.filter((voice) => voice && voice.node).length,
            firstReplaced: nodes[3][0] !== first, othersKept: nodes[3][1] === nodes[2][1] && nodes[3][2] === nodes[2][2]};
  });
  assert.deepEqual(result, {voices: 3, live: 3, firstReplaced: true, othersKept: true});
  await page.close();
});
