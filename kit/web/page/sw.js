// The page's service worker: after one visit the game starts with no
// network. It keeps the build's files in a cache named by the build's
// version (a digest of the files, written in at build time), answers from
// it first, and when a new build arrives fills a new cache whole before it
// takes over and removes the old one, so a page never mixes two builds.
// Each file is downloaded once per build: the worker takes a file from the
// last build's cache or from what the browser fetched for the page already
// when its digest is this build's, and only else from the network. A new
// build waits until the player takes it (offline.js offers it), so a round
// in play never changes under the player.
'use strict';

const VERSION = 'dev';
const FILES = [];  // [path, SHA-256 in hex]
const CACHE = `doromoka-${VERSION}`;

async function digestOf(response) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The response for `url` whose body is `digest`, from the first of `sources`
// that has it; null when none has.
async function firstWith(digest, sources) {
  for (const source of sources) {
    const response = await source().catch(() => null);
    if (response && response.ok && await digestOf(response.clone()) === digest) {
      return response;
    }
  }
  return null;
}

async function keep(cache, older, file, digest) {
  const url = new URL(file, self.registration.scope).href;
  // The page itself was fetched under its own address (with its query).
  const pages = file === 'index.html' ? await self.clients.matchAll({type: 'window', includeUncontrolled: true}) : [];
  const response = await firstWith(digest, [
    ...older.map((name) => () => caches.open(name).then((old) => old.match(url))),
    // What the page fetched, as the browser keeps it.
    ...pages.map((client) => () => fetch(client.url, {cache: 'force-cache'})),
    () => fetch(url, {cache: 'force-cache'}),
    () => fetch(url, {cache: 'reload'}),
  ]);
  if (!response) {
    throw new Error(`${file} is not the file of build ${VERSION}`);
  }
  await cache.put(url, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const older = (await caches.keys()).filter((name) => name.startsWith('doromoka-') && name !== CACHE);
    await Promise.all(FILES.map(([file, digest]) => keep(cache, older, file, digest)));
    if (!self.registration.active) {
      await self.skipWaiting();  // the first build kept: nothing to wait for
    }
  })());
});

// The player took the new build (offline.js): it takes over now.
self.addEventListener('message', (event) => {
  if (event.data === 'take-new-build') {
    self.skipWaiting();
  }
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('doromoka-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) {
    return;
  }
  // The page with any query (?seed=, ?keys=...) is the one index.html. Any
  // other address opened in the tab (a file, the board's answers) is itself.
  const scope = new URL(self.registration.scope).pathname;
  const page = request.mode === 'navigate' &&
    (url.pathname === scope || url.pathname === scope + 'index.html');
  const key = page ? new URL('index.html', self.registration.scope).href : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, {ignoreSearch: page}))
    .then((cached) => cached || fetch(request)));
});
