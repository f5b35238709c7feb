// Puts the page's service worker (sw.js) in place, so that after one visit
// the game starts with no network.
'use strict';

(function () {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    return;  // a page from a plain http server elsewhere: online only
  }
  // Once the game has all its files: on a slow network, fetching them for
  // the cache must not hold up the first picture, nor fetch them twice.
  window.addEventListener('doromoka-fetched', () => {
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn(`doromoka: the page cannot be kept for offline play (${error.message})`);
    });
  });
})();
