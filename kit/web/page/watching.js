// Watching a kept run (the page's real-time scripted play, ?keys=...&
// realtime=1): a "Watching" label, and in place of the pad and Z, which
// would do nothing, controls that say what they do: pause, four times as
// fast, back to the list of runs. At the run's end a notice offers to play
// or to go back to the list.
'use strict';

(function () {
  const page = window.doromoka;
  const query = new URLSearchParams(location.search);
  if (!page || !query.has('keys') || query.get('realtime') !== '1') {
    return;
  }
  const FAST = 4;
  const root = document.documentElement;
  const controls = document.getElementById('watch');
  const pause = document.getElementById('watch-pause');
  const speed = document.getElementById('watch-speed');
  const back = document.getElementById('watch-back');
  const ended = document.getElementById('watch-end');

  // The page's own address with `menu`, in the language asked for.
  const address = (menu) => {
    const next = new URLSearchParams();
    if (query.has('lang')) {
      next.set('lang', query.get('lang'));
    }
    if (menu) {
      next.set('menu', menu);
    }
    const search = next.toString();
    return search ? `?${search}` : location.pathname;
  };

  root.classList.add('watching');
  controls.hidden = false;
  page.watching = true;
  pause.addEventListener('click', () => page.setPaused(!page.paused));
  speed.addEventListener('click', () => {
    page.speed = page.speed === 1 ? FAST : 1;
    speed.setAttribute('aria-pressed', String(page.speed !== 1));
  });
  back.addEventListener('click', () => location.assign(address('runs')));

  window.addEventListener('doromoka-run-shown', () => {
    page.speed = 1;
    speed.setAttribute('aria-pressed', 'false');
    page.watching = false;
    ended.hidden = false;
    document.getElementById('watch-play').focus({preventScroll: true});
  });
  document.getElementById('watch-play').addEventListener('click', () => location.assign(address(null)));
  document.getElementById('watch-list').addEventListener('click', () => location.assign(address('runs')));
})();
