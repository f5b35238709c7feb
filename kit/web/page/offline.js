// Puts the page's service worker (sw.js) in place, so that after one visit
// the game starts with no network.
'use strict';

(function () {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    return;  // a page from a plain http server elsewhere: online only
  }
  // Once the game has started: on a slow network, fetching the files for
  // the cache must not hold up the first picture.
  window.addEventListener('doromoka-started', () => {
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn(`doromoka: the page cannot be kept for offline play (${error.message})`);
    });
  });
})();
