// The page's service worker: after one visit the game starts with no
// network. It keeps the build's files in a cache named by the build's
// version (a digest of the files, written in at build time), answers from
// it first, and when a new build arrives fills a new cache whole before it
// takes over and removes the old one, so a page never mixes two builds.
'use strict';

const VERSION = 'dev';
const FILES = [];
const CACHE = `doromoka-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'no-cache'}))))
    .then(() => self.skipWaiting()));
});

// The page fetches every file it needs when it opens, so a page already
// running keeps its build; the next one opened gets the new build whole.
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
  // The page with any query (?seed=, ?keys=...) is the one index.html.
  const key = request.mode === 'navigate' ? new URL('index.html', self.registration.scope).href : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, {ignoreSearch: request.mode === 'navigate'}))
    .then((cached) => cached || fetch(request)));
});
