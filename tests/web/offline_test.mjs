// Installable and offline: the manifest's icons exist at their stated
// sizes, after one visit the page starts with no network at all, keeping
// the page for that downloads no file a second time, and a new build kept
// is offered with a tap to take it.
//   node offline_test.mjs PAGE_DIR DESKTOP_SIM
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {createHash} from 'node:crypto';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {launch, open, pageDir, serve, until} from './harness.mjs';

test('the manifest names the game in both languages and its icons have their stated sizes', async () => {
  const manifest = JSON.parse(readFileSync(join(pageDir, 'manifest.webmanifest'), 'utf8'));
  assert.match(manifest.name, /ドロモカ/);
  assert.equal(manifest.translations.en.name, 'Doromoka');
  assert.equal(manifest.display, 'fullscreen');
  assert.ok(manifest.icons.some((icon) => icon.purpose === 'maskable'));
  const server = await serve();
  const chromium = await launch();
  try {
    const {page} = await open(chromium.browser, server.url, '?seed=1');
    const sizes = await page.evaluate(async (icons) => {
      const measured = [];
      for (const icon of icons) {
        const image = new Image();
        image.src = icon.src;
        await image.decode();
        measured.push([icon.sizes, `${image.naturalWidth}x${image.naturalHeight}`]);
      }
      const favicon = new Image();
      favicon.src = document.querySelector('link[rel=icon]').href;
      await favicon.decode();
      return {icons: measured, favicon: favicon.naturalWidth};
    }, manifest.icons);
    for (const [stated, real] of sizes.icons) {
      assert.equal(real, stated);
    }
    assert.equal(sizes.favicon, 64);
    await page.close();
  } finally {
    await chromium.close();
    server.close();
  }
});

test('after one visit the page starts with no network', async () => {
  const server = await serve();
  const chromium = await launch();
  try {
    const {page} = await open(chromium.browser, server.url, '?seed=7');
    await until(page, () => window.doromoka && doromoka.presents >= 3);
    // The service worker has kept the build's files.
    const kept = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = (await caches.keys()).filter((name) => name.startsWith('doromoka-'));
      const cache = await caches.open(names[0]);
      return {names, files: (await cache.keys()).map((request) => new URL(request.url).pathname)};
    });
    assert.equal(kept.names.length, 1, `caches: ${kept.names}`);
    for (const file of ['/index.html', '/doromoka.js', '/doromoka.wasm', '/files.pack', '/files.json', '/touch.js']) {
      assert.ok(kept.files.includes(file), `${file} is not kept: ${kept.files}`);
    }
    // Another address opened in the tab is that file, not the page.
    await page.goto(server.url + 'files.json', {waitUntil: 'load'});
    const opened = await page.evaluate(() => document.body.innerText);
    assert.doesNotThrow(() => JSON.parse(opened), `files.json opened as: ${opened.slice(0, 80)}`);
    server.close();
    // No server any more: the page, its program and its files come from the cache.
    await page.goto(server.url + '?seed=9', {waitUntil: 'load'});
    await until(page, () => window.doromoka && doromoka.scene === 'Start' && doromoka.presents >= 3, 30000);
    assert.equal(await page.evaluate(() => window.doromokaLoading.failure), null);
    await page.close();
  } finally {
    await chromium.close();
    server.close();
  }
});

// Opens the page and waits until its service worker has kept the build.
async function firstVisit(chromium, server) {
  const {page} = await open(chromium.browser, server.url, '?seed=7');
  await until(page, () => window.doromoka && doromoka.presents >= 3);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
  return page;
}

// The files the service worker keeps, as the build wrote them into it.
const keptFiles = () => JSON.parse(/const FILES = (\[.*\]);/.exec(readFileSync(join(pageDir, 'sw.js'), 'utf8'))[1]);

test('the first visit downloads each file once, the service worker\'s keeping included', async () => {
  const server = await serve();
  const chromium = await launch();
  try {
    const page = await firstVisit(chromium, server);
    const files = keptFiles().map(([file]) => file);
    // The browser asks for the favicon itself, apart from the page, once more.
    const most = (file) => (file === 'icons/icon-64.png' ? 2 : 1);
    const again = files.filter((file) => server.requests.get(file) !== most(file));
    assert.deepEqual(again, [], JSON.stringify([...server.requests]));
    await page.close();
  } finally {
    await chromium.close();
    server.close();
  }
});

test('a new build is kept while the old one plays, offered, and taken with a tap', async () => {
  const work = mkdtempSync(join(tmpdir(), 'doromoka-web-'));
  const root = join(work, 'page');
  cpSync(pageDir, root, {recursive: true});
  const server = await serve(root);
  const chromium = await launch();
  try {
    const page = await firstVisit(chromium, server);
    // A new build: another page script, so another version.
    const worker = readFileSync(join(root, 'sw.js'), 'utf8');
    const files = keptFiles();
    const changed = files.find(([file]) => file === 'prompt.js');
    const script = readFileSync(join(root, 'prompt.js'), 'utf8') + '\n// the next build\n';
    writeFileSync(join(root, 'prompt.js'), script);
    const digest = createHash('sha256').update(script).digest('hex');
    writeFileSync(join(root, 'sw.js'), worker.replace(/const VERSION = '[^']*'/, "const VERSION = 'next'")
      .replace(changed[1], digest));
    const before = new Map(server.requests);
    await page.reload({waitUntil: 'load'});
    await until(page, () => window.doromoka && doromoka.presents >= 3, 30000);
    await until(page, () => !document.getElementById('update').hidden, 30000);
    // Only the changed file came again, besides the page itself and what the
    // browser asks for by itself (the favicon).
    const again = files.map(([file]) => file).filter((file) => server.requests.get(file) > (before.get(file) || 0));
    assert.deepEqual(again.filter((file) => !['index.html', 'icons/icon-64.png'].includes(file)), ['prompt.js'],
                     JSON.stringify([...server.requests]));
    assert.equal(await page.evaluate(() => document.getElementById('update').textContent),
                 '新しい版があります — タップで更新');
    await Promise.all([page.waitForNavigation({waitUntil: 'load'}), page.click('#update')]);
    await until(page, () => window.doromoka && doromoka.presents >= 3, 30000);
    const names = await page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('doromoka-')));
    assert.deepEqual(names, ['doromoka-next']);
    await page.close();
  } finally {
    await chromium.close();
    server.close();
    rmSync(work, {recursive: true, force: true});
  }
});
