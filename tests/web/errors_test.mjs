// What keeps the game from starting is said on the page, in both
// languages, never left as an endless "Loading…": the game's files missing
// or damaged, a program that does not load or parse, and an address whose
// seed, pass or key script the game cannot use.
//   node errors_test.mjs PAGE_DIR DESKTOP_SIM
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {launch, open, pageDir, serve, until} from './harness.mjs';

const script = encodeURIComponent('# a scripted run\n60 Z\n');
const CASES = [
  {name: 'files.pack missing', breakPage: (dir) => rmSync(join(dir, 'files.pack')), kind: 'files',
   detail: /files\.pack: HTTP 404/},
  {name: 'files.pack cut short', breakPage: (dir) => truncateSync(join(dir, 'files.pack'), 100000), kind: 'damaged',
   detail: /files\.pack has 100000 of its \d+ bytes/},
  {name: 'files.pack with a byte changed',
   breakPage: (dir) => {
     const pack = readFileSync(join(dir, 'files.pack'));
     pack[pack.length >> 1] ^= 0x55;
     writeFileSync(join(dir, 'files.pack'), pack);
   },
   kind: 'damaged', detail: /does not match/},
  {name: 'files.json not JSON', breakPage: (dir) => writeFileSync(join(dir, 'files.json'), '{"pack": '),
   kind: 'damaged', detail: /files\.json/},
  {name: 'doromoka.js missing', breakPage: (dir) => rmSync(join(dir, 'doromoka.js')), kind: 'script',
   detail: /doromoka\.js did not load/},
  {name: 'doromoka.js that does not parse',
   breakPage: (dir) => writeFileSync(join(dir, 'doromoka.js'), readFileSync(join(dir, 'doromoka.js'), 'utf8').slice(0, 5000)),
   kind: 'script', detail: /SyntaxError|Unexpected/},
  {name: 'doromoka.wasm missing', breakPage: (dir) => rmSync(join(dir, 'doromoka.wasm')), kind: 'stopped', detail: /./},
  {name: 'a seed past 32 bits', query: '?seed=4294967296', kind: 'arguments', detail: /cannot use --seed 4294967296/},
  {name: 'a seed that is no number', query: '?seed=seven', kind: 'arguments', detail: /cannot use --seed seven/},
  {name: 'a pass past the bound', query: `?pass=216001&keys=${script}`, kind: 'arguments',
   detail: /cannot use --pass 216001 \(a pass from 1 to 216000\)/},
  {name: 'a pass of 0', query: `?pass=0&keys=${script}`, kind: 'arguments', detail: /cannot use --pass 0/},
  {name: 'a key script that does not parse', query: `?pass=10&keys=${encodeURIComponent('60 Z\n12 JUMP\n')}`,
   kind: 'arguments', detail: /line 2/},
];

test('each error is said on the page in both languages', async () => {
  const chromium = await launch();
  const work = mkdtempSync(join(tmpdir(), 'doromoka-web-'));
  try {
    for (const [i, {name, breakPage, query, kind, detail}] of CASES.entries()) {
      let root = pageDir;
      if (breakPage) {
        root = join(work, String(i));
        cpSync(pageDir, root, {recursive: true});
        breakPage(root);
      }
      const server = await serve(root);
      try {
        const {page} = await open(chromium.browser, server.url, query || '?seed=1');
        await until(page, () => window.doromokaLoading && doromokaLoading.failure !== null, 30000)
          .catch(() => assert.fail(`${name}: no message on the page`));
        const shown = await page.evaluate(() => {
          const box = document.getElementById('error');
          return {kind: doromokaLoading.failure.kind, visible: !box.hidden && box.getClientRects().length > 0,
                  japanese: box.querySelector('.ja').textContent, english: box.querySelector('.en').textContent,
                  detail: box.querySelector('.detail').textContent,
                  loading: !document.getElementById('status').hidden};
        });
        assert.equal(shown.kind, kind, `${name}: ${JSON.stringify(shown)}`);
        assert.ok(shown.visible && !shown.loading, `${name}: the message is not shown alone: ${JSON.stringify(shown)}`);
        assert.match(shown.japanese, /[\u3040-\u30ff]/, name);
        assert.match(shown.english, /^[A-Z][a-z]/, name);
        assert.match(shown.detail, detail, name);
        process.stdout.write(`# ${name}: ${shown.english} (${shown.detail})\n`);
        await page.close();
      } finally {
        server.close();
      }
    }
  } finally {
    await chromium.close();
    rmSync(work, {recursive: true, force: true});
  }
});

test('without JavaScript the page says that it needs it', async () => {
  const server = await serve();
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    await page.setJavaScriptEnabled(false);
    await page.goto(server.url, {waitUntil: 'load'});
    const text = await page.$eval('#noscript', (element) => element.innerText);
    assert.match(text, /JavaScript が必要/);
    assert.match(text, /needs JavaScript/);
    await page.close();
  } finally {
    await chromium.close();
    server.close();
  }
});

test('the progress bar fills before the first picture and goes with it; the music comes after it', async () => {
  const server = await serve();
  const chromium = await launch();
  try {
    const {page} = await open(chromium.browser, server.url, '?seed=1');
    await until(page, () => window.doromoka && doromoka.presents >= 2);
    const bar = await page.evaluate(() => ({value: document.getElementById('progress').value,
                                            hidden: document.getElementById('status').hidden}));
    assert.deepEqual(bar, {value: 1, hidden: true});
    // Only what the title needs came before the first picture: the later
    // scenes' music after it, and the other language's glyphs not at all.
    const fetched = (name) => `performance.getEntriesByType('resource').find((entry) => entry.name.endsWith('/${name}'))`;
    await until(page, `${fetched('music.pack')} !== undefined`, 20000);
    const timing = await page.evaluate(`({music: ${fetched('music.pack')}.startTime, first: doromoka.firstPictureMs,
                                         english: ${fetched('files-en.pack')} !== undefined,
                                         japanese: ${fetched('files-ja.pack')}.responseEnd})`);
    assert.ok(timing.music >= timing.first && timing.japanese <= timing.first, JSON.stringify(timing));
    assert.equal(timing.english, false);
    await page.close();
  } finally {
    await chromium.close();
    server.close();
  }
});

test('without its music the game starts and says so', async () => {
  const work = mkdtempSync(join(tmpdir(), 'doromoka-web-'));
  cpSync(pageDir, work, {recursive: true});
  rmSync(join(work, 'music.pack'));
  const server = await serve(work);
  const chromium = await launch();
  try {
    const {page, console} = await open(chromium.browser, server.url, '?seed=1');
    await until(page, () => window.doromoka && doromoka.scene === 'Start' && doromoka.presents >= 3);
    await until(page, () => doromoka.consoleLines.length > 0, 10000);
    assert.deepEqual(console.filter((line) => line.startsWith('doromoka:')),
                     ["doromoka: cannot fetch the music (music.pack: HTTP 404)"]);
    assert.equal(await page.evaluate(() => doromokaLoading.failure), null);
    await page.close();
  } finally {
    await chromium.close();
    server.close();
    rmSync(work, {recursive: true, force: true});
  }
});
