// Keeps the screen on while a round or a watched run plays (the Screen Wake
// Lock API, where the browser has it), and lets it sleep again when the game
// is paused, between rounds, or the page is hidden (the browser lets the
// lock go then by itself).
'use strict';

(function () {
  const page = window.doromoka;
  if (!page || !navigator.wakeLock) {
    return;
  }
  const LOOK_MS = 1000;
  let lock = null;
  let asking = false;
  const wanted = () => !document.hidden && !page.paused && (page.scene === 'Game' || page.watching === true);

  function look() {
    if (wanted() && lock === null && !asking) {
      asking = true;
      navigator.wakeLock.request('screen').then((sentinel) => {
        lock = sentinel;
        sentinel.addEventListener('release', () => {
          if (lock === sentinel) {
            lock = null;
          }
        });
      }).catch(() => {
        // not allowed here (no user gesture yet, a low battery): asked again later
      }).finally(() => {
        asking = false;
      });
    } else if (!wanted() && lock !== null) {
      const held = lock;
      lock = null;
      held.release().catch(() => {});
    }
    page.screenKeptOn = lock !== null;
  }
  setInterval(look, LOOK_MS);
  document.addEventListener('visibilitychange', look);
})();
