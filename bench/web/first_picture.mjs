// Measures the web page as a visitor meets it (figures, not a test): the
// time to the first picture with Chromium's network profiles, served as
// make web-serve serves it (compressed), and the longest gap between frames
// from the first key press through the title, the opening and into the
// round. Each load starts with an empty cache (a fresh browser profile).
// LANGUAGE: the browser's language ("ja" for a Japanese phone; else the
// browser's own).
//   node bench/web/first_picture.mjs [PAGE_DIR] [LOADS] [LANGUAGE]
//   (make web first; puppeteer-core comes with the browser tests: deps.sh --test)
import {spawn} from 'node:child_process';
import {loadavg} from 'node:os';
import {join} from 'node:path';
import {PredefinedNetworkConditions, launch, pageDir, sourceRoot, until} from '../../tests/web/harness.mjs';

const loads = Number(process.argv[3] || 5);
const language = process.argv[4] || null;
const PROFILES = [['unthrottled', null], ['Fast 4G', PredefinedNetworkConditions['Fast 4G']],
                  ['Slow 4G', PredefinedNetworkConditions['Slow 4G']]];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const seconds = (ms) => (ms / 1000).toFixed(2) + ' s';
// The machine's load beside each figure: on a busy machine the figures are slower.
const load = () => `load average ${loadavg().map((value) => value.toFixed(2)).join(' ')}`;

// make web-serve's server on a free port.
const server = spawn('python3', [join(sourceRoot, 'scripts/web_serve.py'), pageDir, '0'], {stdio: ['ignore', 'pipe', 'ignore']});
const url = await new Promise((done, fail) => {
  let text = '';
  server.stdout.on('data', (part) => {
    text += part;
    const found = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
    if (found) {
      done(found[0]);
    }
  });
  server.on('exit', (code) => fail(new Error(`web_serve.py ended (${code})`)));
});

async function firstPicture(conditions) {
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    if (language) {
      await page.evaluateOnNewDocument((tag) => {
        Object.defineProperty(navigator, 'language', {get: () => tag});
      }, language);
    }
    if (conditions) {
      await page.emulateNetworkConditions(conditions);
    }
    const asked = Date.now();
    await page.goto(url + '?seed=1', {waitUntil: 'domcontentloaded', timeout: 120000});
    await until(page, () => window.doromoka && doromoka.firstPictureMs !== null, 120000);
    // The bytes that came over the network before the first picture: the
    // page and every file fetched by then.
    const figures = await page.evaluate(() => {
      const before = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
        .filter((entry) => entry.responseEnd <= doromoka.firstPictureMs);
      return {
        first: doromoka.firstPictureMs, origin: performance.timeOrigin, marks: doromoka.marks,
        bytes: before.reduce((sum, entry) => sum + entry.transferSize, 0),
        files: before.map((entry) => ({name: new URL(entry.name).pathname.slice(1) || 'index.html',
                                       bytes: entry.transferSize, start: entry.startTime, end: entry.responseEnd})),
      };
    });
    return {ms: figures.first + figures.origin - asked, bytes: figures.bytes, figures, page, chromium};
  } catch (error) {
    await chromium.close();
    throw error;
  }
}

try {
  console.log(`First picture (median of ${loads} loads, empty cache, served compressed` +
              `${language ? `, the browser in ${language}` : ''}), ${load()}:`);
  let slowest = null;
  for (const [name, conditions] of PROFILES) {
    const times = [];
    let fetched = 0;
    for (let i = 0; i < loads; ++i) {
      const {ms, bytes, figures, chromium} = await firstPicture(conditions);
      times.push(ms);
      fetched = bytes;
      slowest = figures;
      await chromium.close();
    }
    console.log(`  ${name.padEnd(12)} ${seconds(median(times))}   (${times.map(seconds).join(', ')}), ` +
                `${(fetched / 1024).toFixed(0)} KiB fetched before it, ${load()}`);
  }
  // What came before the first picture on the last profile's last load,
  // and when (milliseconds since the page was asked for).
  console.log(`\nBefore the first picture on ${PROFILES.at(-1)[0]} (one load):`);
  for (const file of slowest.files) {
    console.log(`  ${file.name.padEnd(22)} ${(file.bytes / 1024).toFixed(1).padStart(7)} KiB   ` +
                `${file.start.toFixed(0).padStart(5)} -> ${file.end.toFixed(0).padStart(5)} ms`);
  }
  const marks = slowest.marks;
  console.log(`  files in the game's file system ${marks.filesFetched.toFixed(0)} ms, program ready ` +
              `${marks.runtimeReady.toFixed(0)} ms, first picture ${slowest.first.toFixed(0)} ms`);

  console.log('\nFrame gaps from the first key press half a second after the first picture ' +
              `(title -> opening -> 5 s of the round), ${load()}:`);
  const {page, chromium} = await firstPicture(null);
  try {
    await page.evaluate(() => {
      window.frameGaps = [];
      let last = null;
      const tick = (now) => {
        if (last !== null && window.measuring) {
          frameGaps.push(now - last);
        }
        last = now;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    // The player presses soon: the rest of the files are still coming and
    // being decoded.
    await new Promise((done) => setTimeout(done, 500));
    const fromPass = await page.evaluate(() => {
      window.measuring = true;
      return doromoka.passMs.length;
    });
    for (const scene of ['Opening', 'Game']) {
      await page.keyboard.down('KeyZ');
      await until(page, (s) => doromoka.scene === s, 10000, scene);
      await page.keyboard.up('KeyZ');
      await new Promise((done) => setTimeout(done, 1000));
    }
    await page.keyboard.down('ArrowRight');
    await new Promise((done) => setTimeout(done, 5000));
    await page.keyboard.up('ArrowRight');
    const gaps = await page.evaluate(() => frameGaps);
    // The game's own share: the longest pass (update and drawing) and canvas update.
    const [pass, canvas] = await page.evaluate((from) => [Math.max(...doromoka.passMs.slice(from)),
                                                          Math.max(...doromoka.canvasMs.slice(from))], fromPass);
    const sorted = [...gaps].sort((a, b) => a - b);
    console.log(`  ${gaps.length} frames: median ${median(gaps).toFixed(1)} ms, ` +
                `99th percentile ${sorted[Math.floor(0.99 * sorted.length)].toFixed(1)} ms, ` +
                `longest ${sorted[sorted.length - 1].toFixed(1)} ms, over 50 ms: ${gaps.filter((g) => g > 50).length}`);
    console.log(`  of which the game: longest pass ${pass.toFixed(1)} ms, longest canvas update ${canvas.toFixed(1)} ms`);
    console.log(`  ${load()}`);
  } finally {
    await chromium.close();
  }
} finally {
  server.kill();
}
