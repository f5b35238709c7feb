// Scripted runs in the browser against the desktop's runner: the same key
// script and seed give the same picture at the same pass, and a tap punch
// on a passer-by starts its sound and shows its effect.
//   node scripted_run_test.mjs PAGE_DIR DESKTOP_SIM
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {browserSuite, compareCanvas, hold, open, runDesktopSim, sourceRoot, until} from './harness.mjs';

const suite = browserSuite();

const replayScript = (name) => readFileSync(join(sourceRoot, `tests/replays/${name}.keys`), 'utf8');
const chaseScript = replayScript('chase_punch_and_collect');

function desktopRun(script, seed, pass, withTrace) {
  const keys = join(suite.work, `run-${pass}.keys`);
  const shot = join(suite.work, `shot-${pass}.png`);
  const trace = join(suite.work, `trace-${pass}.jsonl`);
  writeFileSync(keys, script);
  runDesktopSim(['--frames', String(pass), '--seed', String(seed), '--keys', keys, '--shot', `${pass}:${shot}`,
                 ...(withTrace ? ['--trace', trace] : [])]);
  const lines = withTrace ? readFileSync(trace, 'utf8').trim().split('\n').map((line) => JSON.parse(line)) : [];
  return {shot, lines};
}

const query = (script, seed, pass, extra = '') =>
  `?seed=${seed}&pass=${pass}&keys=${encodeURIComponent(script)}${extra}`;

// Passes that show every size of text the game draws: the opening's story
// (28 pixels), the round's clock and money (20), the warning of its last
// seconds (40) and the banner of its end (150).
const SHOWN = [
  {name: 'title_and_opening', seed: 1, pass: 500, scene: 'Opening'},
  {name: 'chase_punch_and_collect', seed: 3, pass: 150, scene: 'Game'},
  {name: 'chase_punch_and_collect', seed: 3, pass: 400, scene: 'Game'},
  {name: 'whole_round_standing_still', seed: 11, pass: 5406, scene: 'Game'},
];

test('a scripted run shows, pass for pass, the picture of the desktop runner', async () => {
  for (const {name, seed, pass, scene} of SHOWN) {
    const script = replayScript(name);
    const {shot} = desktopRun(script, seed, pass, false);
    const {page, console} = await open(suite.chromium.browser, suite.server.url, query(script, seed, pass));
    await until(page, (p) => window.doromoka && doromoka.shownPass === p, 60000, pass);
    assert.equal(await page.evaluate(() => doromoka.scene), scene);
    const difference = await compareCanvas(page, shot);
    assert.equal(difference.outside, 0, `${name} at pass ${pass} differs: ${JSON.stringify(difference)}`);
    process.stdout.write(`# ${name}, pass ${pass}: the same picture, text included\n`);
    assert.deepEqual(console.filter((line) => /doromoka:|error/i.test(line)), []);
    await page.close();
  }
});


// Holds back the page's requests for the pack `name` until the function
// it resolves to is called.
async function holdBack(page, name) {
  await page.setRequestInterception(true);
  let release = null;
  const held = new Promise((done) => {
    release = done;
  });
  page.on('request', (request) => {
    if (request.url().endsWith(`/${name}`)) {
      held.then(() => request.continue());
    } else {
      request.continue();
    }
  });
  return release;
}

// The round's pictures come after the first picture: a run that reaches
// the round before they have come waits for them, with the progress bar,
// then goes on to the same picture as the desktop's.
test('a run that draws a picture still on its way waits for it, then shows the desktop\'s picture', async () => {
  const script = replayScript('chase_punch_and_collect');
  const pass = 150;
  const {shot} = desktopRun(script, 3, pass, false);
  // A context of its own: the earlier tests' packs are in the browser's
  // cache and its service worker's.
  const context = await suite.chromium.browser.createBrowserContext();
  const page = await context.newPage();
  const release = await holdBack(page, 'scenes.pack');
  try {
    const {console} = await open(suite.chromium.browser, suite.server.url, query(script, 3, pass), 'ja', page);
    await until(page, () => window.doromoka && doromoka.marks.waitedForFile !== undefined, 30000);
    const waiting = await page.evaluate(() => ({pass: doromoka.pass, status: !document.getElementById('status').hidden,
                                                bar: !document.getElementById('progress').hidden}));
    assert.deepEqual({status: waiting.status, bar: waiting.bar}, {status: true, bar: true});
    assert.ok(waiting.pass < pass, JSON.stringify(waiting));
    release();
    await until(page, (p) => doromoka.shownPass === p, 60000, pass);
    const difference = await compareCanvas(page, shot);
    assert.equal(difference.outside, 0, `pass ${pass} differs: ${JSON.stringify(difference)}`);
    assert.equal(await page.evaluate(() => document.getElementById('status').hidden), true);
    assert.deepEqual(console.filter((line) => /doromoka:|error/i.test(line)), []);
  } finally {
    release();
    await context.close();
  }
});
// The title draws no text, so the glyphs come after the first picture: the
// title is the desktop's without them, and a run that draws text before
// they have come waits for them, then shows the desktop's text.
test('the first picture needs no glyphs, and text drawn before they have come waits for them', async () => {
  const context = await suite.chromium.browser.createBrowserContext();
  const glyphsHeld = async (address) => {
    const page = await context.newPage();
    const release = await holdBack(page, 'files-ja.pack');
    const {console} = await open(suite.chromium.browser, suite.server.url, address, 'ja', page);
    return {page, console, release};
  };
  const releases = [];
  try {
    const title = await glyphsHeld('?seed=7');
    releases.push(title.release);
    await until(title.page, () => window.doromoka && doromoka.presents >= 3, 30000);
    const titleShot = join(suite.work, 'title-without-glyphs.png');
    runDesktopSim(['--frames', '2', '--shot', `2:${titleShot}`]);
    const titleDifference = await compareCanvas(title.page, titleShot);
    assert.equal(titleDifference.outside, 0, `the title differs: ${JSON.stringify(titleDifference)}`);
    await title.page.close();

    const script = replayScript('title_and_opening');
    const pass = 500;
    const {shot} = desktopRun(script, 1, pass, false);
    const run = await glyphsHeld(query(script, 1, pass));
    releases.push(run.release);
    await until(run.page, () => window.doromoka && doromoka.marks.waitedForFile !== undefined, 30000);
    const waiting = await run.page.evaluate(() => ({pass: doromoka.pass, scene: doromoka.scene,
                                                    status: !document.getElementById('status').hidden}));
    assert.ok(waiting.status && waiting.pass < pass, JSON.stringify(waiting));
    run.release();
    await until(run.page, (p) => doromoka.shownPass === p, 60000, pass);
    const difference = await compareCanvas(run.page, shot);
    assert.equal(difference.outside, 0, `pass ${pass} differs: ${JSON.stringify(difference)}`);
    assert.deepEqual(run.console.filter((line) => /doromoka:|error/i.test(line)), []);
  } finally {
    releases.forEach((release) => release());
    await context.close();
  }
});
test('the page speaks the browser\'s language, and ?lang= overrides it', async () => {
  const script = replayScript('title_and_opening');
  const {shot} = desktopRun(script, 1, 500, false);
  const runs = [
    {query: '', language: 'en-GB', japanese: false},
    {query: '&lang=ja', language: 'en-GB', japanese: true},
    {query: '&lang=en', language: 'ja', japanese: false},
    {query: '&lang=fr', language: 'ja', japanese: true},  // no translation: the game's own language
  ];
  for (const {query: extra, language, japanese} of runs) {
    const {page, console} = await open(suite.chromium.browser, suite.server.url, query(script, 1, 500, extra), language);
    await until(page, (p) => window.doromoka && doromoka.shownPass === p, 60000, 500);
    const difference = await compareCanvas(page, shot);
    const what = `${language}${extra}`;
    if (japanese) {
      assert.equal(difference.outside, 0, `${what}: not the Japanese story`);
    } else {
      // The story in English: other text over the same black.
      assert.ok(difference.outside > 1000, `${what}: still the Japanese story`);
    }
    assert.deepEqual(console.filter((line) => /doromoka:|error/i.test(line)), [], what);
    await page.close();
  }
});

test('a tap punch on a passer-by starts its sound and shows its effect', async () => {
  // Three seconds on the title first, so that the page's sound is ready when
  // the round begins; the title draws no random number, so the round is the
  // same as the recorded one.
  const script = '180\n' + chaseScript;
  const lines = desktopRun(script, 3, 260, true).lines;
  const hit = lines.find((line) => line.audio.some(([call, path]) => call === 'play' && path === 'File/Sound/attack.mp3'));
  assert.ok(hit, 'the recorded run has no punch that lands');
  const shown = hit.pass + 2;  // the effect's third frame
  assert.equal(lines[shown].game.punch[0], true);
  const {shot} = desktopRun(script, 3, shown, false);

  const {page} = await open(suite.chromium.browser, suite.server.url, query(script, 3, shown, '&realtime=1&watch=1'));
  await until(page, () => window.doromoka && doromoka.presents >= 2);
  await hold(page, 'ShiftLeft');  // the player's first key press lets the page's sound start
  await until(page, (p) => doromoka.shownPass === p, 30000, shown);
  const started = await page.evaluate(() => doromoka.soundsStarted);
  assert.ok(started.includes('File/Sound/attack.mp3'), `sounds started: ${started}`);
  assert.equal(await page.evaluate(() => doromoka.audio.context.state), 'running');
  const state = await page.evaluate(() => doromoka.state);
  assert.deepEqual(state.game.punch, lines[shown].game.punch);
  const difference = await compareCanvas(page, shot);
  assert.equal(difference.outside, 0, `the punch differs: ${JSON.stringify(difference)}`);
  await page.close();
});

test('a key script\'s seed line gives the seed when the address names none, and a long run shows how far it is', async () => {
  // The recorded chase with its seed, 3, on a line of its own: the runner
  // takes it from there, and so must the page.
  const script = '# seed: 3\n' + chaseScript;
  const pass = 400;
  const keys = join(suite.work, 'seeded.keys');
  const shot = join(suite.work, 'seeded.png');
  writeFileSync(keys, script);
  runDesktopSim(['--frames', String(pass), '--keys', keys, '--shot', `${pass}:${shot}`]);
  const {page} = await open(suite.chromium.browser, suite.server.url, `?pass=${pass}&keys=${encodeURIComponent(script)}`);
  await until(page, (p) => window.doromoka && doromoka.shownPass === p, 60000, pass);
  const difference = await compareCanvas(page, shot);
  assert.equal(difference.outside, 0, `not the run of seed 3: ${JSON.stringify(difference)}`);
  await page.close();

  // A whole round: the page says which pass it is at while it runs.
  const long = replayScript('whole_round_standing_still');
  const running = await open(suite.chromium.browser, suite.server.url, query(long, 11, 5406));
  await until(running.page, () => /^\d+ \/ 5406$/.test(document.querySelector('#status .what').textContent) &&
                                   !document.getElementById('status').hidden, 60000);
  await until(running.page, () => doromoka.shownPass === 5406, 120000);
  assert.equal(await running.page.evaluate(() => document.getElementById('status').hidden), true);
  await running.page.close();
});
