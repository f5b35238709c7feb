// Puts the page's service worker (sw.js) in place, so that after one visit
// the game starts with no network, and says when a new build of the game
// has been kept: "new version ready — tap to update" beside the controls,
// outside a round only; a tap takes it and opens the page again.
'use strict';

(function () {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    return;  // a page from a plain http server elsewhere: online only
  }
  const LOOK_MS = 1000;
  const notice = document.getElementById('update');
  let ready = null;  // the new build's worker, waiting

  function offer(worker) {
    ready = worker;
    setInterval(() => {
      // Never in the middle of a round: opening the page again would end it.
      notice.hidden = !window.doromoka || window.doromoka.scene === 'Game';
    }, LOOK_MS);
  }
  notice.addEventListener('click', () => {
    if (ready) {
      navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
      ready.postMessage('take-new-build');
    }
  });
  const watch = (worker) => {
    if (!worker) {
      return;
    }
    const look = () => {
      if (worker.state === 'installed' && navigator.serviceWorker.controller) {
        offer(worker);
      }
    };
    look();
    worker.addEventListener('statechange', look);
  };

  // Once the game has all its files: on a slow network, fetching them for
  // the cache must not hold up the first picture, nor fetch them twice.
  // (This script comes after the first picture: they may all be there.)
  const register = () => {
    navigator.serviceWorker.register('sw.js').then((registration) => {
      watch(registration.waiting);
      watch(registration.installing);
      registration.addEventListener('updatefound', () => watch(registration.installing));
    }).catch((error) => {
      console.warn(`doromoka: the page cannot be kept for offline play (${error.message})`);
    });
  };
  if (window.doromoka && window.doromoka.allFetched) {
    register();
  } else {
    window.addEventListener('doromoka-fetched', register);
  }
})();
