// What keeps the game from starting is said on the page, in both
// languages, never left as an endless "Loading…", with a Retry button where
// another try can mend it: the game's files missing or damaged, a program
// (its script or its WebAssembly) that does not load or parse, and an
// address whose seed, pass or key script the game cannot use. What the game
// can do without (a pack after the first picture, an optional script) is
// one line on the page, and the game plays on.
//   node errors_test.mjs PAGE_DIR DESKTOP_SIM
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, rmSync, statSync, truncateSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {goOnTo, launch, open, pageDir, serve, until} from './harness.mjs';

const script = encodeURIComponent('# a scripted run\n60 Z\n');
const CASES = [
  {name: 'files.pack missing', breakPage: (dir) => rmSync(join(dir, 'files.pack')), kind: 'files',
   detail: /files\.pack: HTTP 404/},
  {name: 'files.pack cut short',
   breakPage: (dir) => truncateSync(join(dir, 'files.pack'), statSync(join(dir, 'files.pack')).size >> 1),
   kind: 'damaged', detail: /files\.pack has \d+ of its \d+ bytes/},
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
  {name: 'doromoka.wasm missing', breakPage: (dir) => rmSync(join(dir, 'doromoka.wasm')), kind: 'script', detail: /./},
  {name: 'doromoka.wasm damaged',
   breakPage: (dir) => writeFileSync(join(dir, 'doromoka.wasm'), readFileSync(join(dir, 'doromoka.wasm')).subarray(0, 4096)),
   kind: 'script', detail: /./},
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
                  retry: document.getElementById('retry').getClientRects().length > 0,
                  loading: !document.getElementById('status').hidden};
        });
        assert.equal(shown.kind, kind, `${name}: ${JSON.stringify(shown)}`);
        assert.ok(shown.visible && !shown.loading, `${name}: the message is not shown alone: ${JSON.stringify(shown)}`);
        assert.match(shown.japanese, /[\u3040-\u30ff]/, name);
        assert.match(shown.english, /^[A-Z][a-z]/, name);
        assert.match(shown.detail, detail, name);
        assert.equal(shown.retry, kind !== 'arguments', `${name}: Retry ${shown.retry ? 'shown' : 'missing'}`);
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

test('the first download holds only what the title needs; the rest comes after the first picture', async () => {
  const server = await serve();
  const chromium = await launch();
  try {
    const {page} = await open(chromium.browser, server.url, '?seed=1');
    await until(page, () => window.doromoka && doromoka.presents >= 2);
    const bar = await page.evaluate(() => ({value: document.getElementById('progress').value,
                                            hidden: document.getElementById('status').hidden}));
    assert.deepEqual(bar, {value: 1, hidden: true});
    // Before the first picture: the program and the title's pack (the
    // title draws no text). After it, in the order the game needs them: the
    // glyphs of the game's language, the other scenes' pictures and
    // effects, the music, the font. The other language's glyphs not at all.
    await until(page, () => performance.getEntriesByType('resource').some((entry) => entry.name.endsWith('/font.pack')),
                30000);
    const {first, packs} = await page.evaluate(() => ({
      first: doromoka.firstPictureMs,
      packs: performance.getEntriesByType('resource').filter((entry) => /\.(pack|wasm|json)$/.test(entry.name))
        .map((entry) => ({name: entry.name.replace(/^.*\//, ''), start: entry.startTime, end: entry.responseEnd})),
    }));
    const before = packs.filter((entry) => entry.start < first).map((entry) => entry.name).sort();
    assert.deepEqual(before, ['doromoka.wasm', 'files.json', 'files.pack'], JSON.stringify(packs));
    assert.ok(packs.filter((entry) => entry.start < first).every((entry) => entry.end <= first), JSON.stringify(packs));
    const after = packs.filter((entry) => entry.start >= first).sort((a, b) => a.start - b.start).map((entry) => entry.name);
    assert.deepEqual(after, ['files-ja.pack', 'scenes.pack', 'music-RezededeTitle.pack',
                             'music-RezededeTheme.pack', 'music-RezededeEnding.pack', 'music-RezededeBAD.pack', 'font.pack'], JSON.stringify(packs));
    await page.close();
  } finally {
    await chromium.close();
    server.close();
  }
});

// A pack fetched after the first picture, or a script the game can do
// without (board.js), that does not come: named once,
// and the game plays on without it (into the round, whose pictures a
// missing scenes.pack leaves out, each named).
const LATER_CASES = [
  {pack: 'music-RezededeTitle.pack',
   said: ['doromoka: cannot fetch the music (music-RezededeTitle.pack: HTTP 404)'], line: /音楽/},
  {pack: 'scenes.pack', said: ['doromoka: cannot fetch the pictures (scenes.pack: HTTP 404)'],
   named: /^doromoka: cannot load File\/Graph\/[^:]+\.png: No such file or directory$/, line: /絵/},
  {pack: 'files-ja.pack', said: ['doromoka: cannot fetch the glyphs (files-ja.pack: HTTP 404)'],
   named: /^doromoka: cannot read the glyphs \/font\/glyphs-ja\.pack \(/, line: /文字/},
  {pack: 'font.pack', said: ['doromoka: cannot fetch the font (font.pack: HTTP 404)'], line: /文字/},
  {pack: 'board.js', said: ['doromoka: board.js did not load'], line: /board\.js/},
];

test('without a pack that comes after the first picture or an optional script the game plays on and says so', async () => {
  const chromium = await launch();
  const work = mkdtempSync(join(tmpdir(), 'doromoka-web-'));
  try {
    for (const {pack, said, named, line} of LATER_CASES) {
      const root = join(work, pack);
      cpSync(pageDir, root, {recursive: true});
      rmSync(join(root, pack));
      const server = await serve(root);
      try {
        const {page, console} = await open(chromium.browser, server.url, '?seed=1');
        await until(page, () => window.doromoka && doromoka.scene === 'Start' && doromoka.presents >= 3);
        await until(page, () => doromoka.marks.laterFetched !== undefined, 30000);
        await goOnTo(page, 'Opening');
        await goOnTo(page, 'Game');
        const pass = await page.evaluate(() => doromoka.pass);
        await until(page, (from) => doromoka.pass > from + 30, 10000, pass);
        const lines = console.filter((line) => line.startsWith('doromoka:'));
        assert.deepEqual(lines.filter((line) => !named || !named.test(line)), said, pack);
        if (named) {
          assert.ok(lines.some((line) => named.test(line)), `${pack}: ${lines}`);
        }
        assert.equal(await page.evaluate(() => doromokaLoading.failure), null, pack);
        // One line on the page, outside the picture, says it.
        const shown = await page.evaluate(() => {
          const fault = document.getElementById('fault');
          const box = fault.getBoundingClientRect();
          const screen = document.getElementById('screen').getBoundingClientRect();
          return {text: fault.textContent, visible: fault.getClientRects().length > 0,
                  apart: box.bottom <= screen.top || box.top >= screen.bottom || box.right <= screen.left ||
                         box.left >= screen.right};
        });
        assert.ok(shown.visible && shown.apart, `${pack}: ${JSON.stringify(shown)}`);
        assert.match(shown.text, line, pack);
        assert.equal(shown.text.split(' · ').length, 1, `${pack}: ${shown.text}`);
        assert.equal(await page.evaluate(() => document.getElementById('status').hidden), true, pack);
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

test('the network lost while the game loads is waited out: the game starts', async () => {
  const server = await serve();
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    await page.setRequestInterception(true);
    const failed = new Set();
    page.on('request', (request) => {
      const name = new URL(request.url()).pathname.replace(/^\//, '');
      // The first try of each pack is lost on the way.
      if (/\.pack$/.test(name) && !failed.has(name)) {
        failed.add(name);
        request.abort('internetdisconnected');
      } else {
        request.continue();
      }
    });
    const {console} = await open(chromium.browser, server.url, '?seed=1', 'ja', page);
    await until(page, () => window.doromoka && doromoka.presents >= 3 && doromoka.marks.laterFetched !== undefined,
                60000);
    const shown = await page.evaluate(() => ({failure: doromokaLoading.failure, retries: doromokaLoading.retries,
                                              missing: doromokaLoading.missing}));
    assert.deepEqual({...shown, retries: shown.retries >= failed.size}, {failure: null, retries: true, missing: []},
                     JSON.stringify(shown));
    assert.deepEqual(console.filter((line) => line.startsWith('doromoka:')), []);
    await page.close();
  } finally {
    await chromium.close();
    server.close();
  }
});
