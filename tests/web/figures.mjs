// Prints the web build's figures (a measurement, not a test):
//   - the page's download as a server sends it (gzip), file by file;
//   - the time from opening the page to the first title picture;
//   - the time per frame in a round: the C++ pass (keys, update, drawing
//     into the back buffer) and putting the picture on the canvas.
//   node figures.mjs [PAGE_DIR]
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {join, relative} from 'node:path';
import {gzipSync} from 'node:zlib';
import {launch, pageDir, serve, sourceRoot, until} from './harness.mjs';

function files(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    // The build's compressed forms (FILE.gz, FILE.br) stand for their files.
    return statSync(path).isDirectory() ? files(path) : /\.(gz|br)$/.test(name) ? [] : [path];
  });
}

const kib = (bytes) => (bytes / 1024).toFixed(1).padStart(8) + ' KiB';
const sorted = (values) => [...values].sort((a, b) => a - b);
const at = (values, share) => values[Math.min(values.length - 1, Math.floor(share * values.length))];
const ms = (value) => value.toFixed(2).padStart(7) + ' ms';

console.log('Download (gzip level 6, as a web server sends it):');
const groups = new Map();
let totalRaw = 0;
let totalGzip = 0;
for (const path of files(pageDir)) {
  const name = relative(pageDir, path);
  const bytes = readFileSync(path);
  const gzip = gzipSync(bytes, {level: 6}).length;
  groups.set(name, [bytes.length, gzip]);
  totalRaw += bytes.length;
  totalGzip += gzip;
}
// What the pack holds, by kind.
const index = JSON.parse(readFileSync(join(pageDir, 'files.json'), 'utf8'));
const packs = index.packs.map((pack) => readFileSync(join(pageDir, pack.name)));
const kinds = new Map();
for (const [path, packIndex, offset, size] of index.files) {
  const pack = packs[packIndex];
  const kind = path.startsWith('File/Graph/') ? '  pictures (PNG)' : path.startsWith('File/Sound/') ? '  sounds (MP3)'
                                                                                              : '  ' + path;
  const sums = kinds.get(kind) || [0, 0];
  kinds.set(kind, [sums[0] + size, sums[1] + gzipSync(pack.subarray(offset, offset + size), {level: 6}).length]);
}
for (const [group, [raw, gzip]] of [...groups].sort((a, b) => b[1][1] - a[1][1])) {
  console.log(`  ${group.padEnd(22)} ${kib(raw)} ${kib(gzip)} gzipped`);
}
console.log(`  ${'whole page'.padEnd(22)} ${kib(totalRaw)} ${kib(totalGzip)} gzipped`);
console.log(`  the packs (${index.packs.map((pack) => pack.name).join(', ')}) hold:`);
for (const [kind, [raw, gzip]] of kinds) {
  console.log(`  ${kind.padEnd(22)} ${kib(raw)} ${kib(gzip)} gzipped`);
}

const server = await serve();
const chromium = await launch();
try {
  console.log('\nFirst title picture (ms after the page was asked for; 5 loads, each with an empty cache):');
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(server.url + '?seed=1');
    await until(page, () => window.doromoka && doromoka.firstPictureMs !== null);
    const marks = await page.evaluate(() => ({...doromoka.marks, first: doromoka.firstPictureMs}));
    firsts.push(marks);
    await context.close();
  }
  for (const key of ['filesFetched', 'runtimeReady', 'first']) {
    const values = sorted(firsts.map((marks) => marks[key]));
    const label = {filesFetched: 'files fetched', runtimeReady: 'program ready', first: 'first picture'}[key];
    console.log(`  ${label.padEnd(15)} median ${ms(at(values, 0.5))}   min ${ms(values[0])}   max ${ms(values.at(-1))}`);
  }

  console.log('\nTime per frame in a round (600 passes at 60 per second, the hero chasing and punching):');
  const script = readFileSync(join(sourceRoot, 'tests/replays/chase_punch_and_collect.keys'), 'utf8');
  const page = await chromium.browser.newPage();
  await page.goto(`${server.url}?seed=3&pass=600&realtime=1&keys=${encodeURIComponent(script)}`);
  await until(page, () => window.doromoka && doromoka.shownPass === 600, 60000);
  const {passMs, canvasMs} = await page.evaluate(() => ({passMs: doromoka.passMs, canvasMs: doromoka.canvasMs}));
  // The round starts at pass 7; its first passes also load the font's glyphs.
  for (const [label, values] of [['C++ pass', passMs.slice(60)], ['canvas', canvasMs.slice(60)]]) {
    const order = sorted(values);
    const mean = values.reduce((sum, value) => sum + value, 0) / values.length;
    console.log(`  ${label.padEnd(9)} mean ${ms(mean)}   median ${ms(at(order, 0.5))}   95th ${ms(at(order, 0.95))}` +
                `   max ${ms(order.at(-1))}`);
  }
  console.log('  (the page clock counts in steps of 0.1 ms or coarser)');
  await page.close();
} finally {
  await chromium.close();
  server.close();
}
