// Installable and offline: the manifest's icons exist at their stated
// sizes, and after one visit the page starts with no network at all.
//   node offline_test.mjs PAGE_DIR DESKTOP_SIM
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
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
