// The menu: a sheet with the kept runs and the score board, opened by its
// button beside the controls or from the pause screen. While it is open the
// game is paused and the sheet takes every tap; closed, it has no box at
// all, so nothing of it lies over the picture or the controls. Leaving the
// page for another address (watching a run, the daily round) asks first
// while a round is in play. Runs before doromoka.js, which may be missing:
// the board's page alone still has its menu.
'use strict';

(function () {
  const menu = document.getElementById('menu');
  const button = document.getElementById('menu-button');
  const pauseMenu = document.getElementById('pause-menu');
  const close = document.getElementById('menu-close');
  const leaveBox = document.getElementById('menu-leave');
  const leaveYes = document.getElementById('menu-leave-yes');
  const leaveNo = document.getElementById('menu-leave-no');
  if (!menu || !button) {
    return;
  }
  const game = () => window.doromoka;
  const scripted = new URLSearchParams(location.search).has('keys');
  // Whether a round the player plays is going on: leaving would lose it.
  const inRound = () => Boolean(game() && !scripted && game().scene === 'Game');

  let pausedBefore = false;
  let leaving = null;  // the address to go to once the player agrees
  const api = {
    get open() {
      return !menu.hidden;
    },
    show() {
      if (!menu.hidden) {
        return;
      }
      if (game()) {
        pausedBefore = game().paused;
        game().setPaused(true);
      }
      leaveBox.hidden = true;
      menu.hidden = false;
      button.classList.remove('news');
      close.focus({preventScroll: true});
    },
    // Back to where the player was: the title or a watched run runs on;
    // a round stays paused, its pause screen up.
    hide() {
      if (menu.hidden) {
        return;
      }
      menu.hidden = true;
      leaving = null;
      if (game() && !pausedBefore && !inRound()) {
        game().setPaused(false);
      }
    },
    // Goes to `address`, asking first while a round is in play.
    leave(address) {
      if (!inRound()) {
        location.assign(address);
        return;
      }
      api.show();
      leaving = address;
      leaveBox.hidden = false;
      leaveBox.scrollIntoView({block: 'nearest'});
      leaveNo.focus({preventScroll: true});
    },
    // Something new in the menu (a round to send): a mark on its button.
    tell() {
      if (menu.hidden) {
        button.classList.add('news');
      }
    },
  };
  window.doromokaMenu = api;

  button.addEventListener('click', () => api.show());
  if (pauseMenu) {
    // Inside the pause screen, whose own click resumes.
    pauseMenu.addEventListener('click', (event) => {
      event.stopPropagation();
      api.show();
    });
  }
  close.addEventListener('click', () => api.hide());
  leaveYes.addEventListener('click', () => {
    if (leaving) {
      location.assign(leaving);
    }
  });
  leaveNo.addEventListener('click', () => {
    leaving = null;
    leaveBox.hidden = true;
  });
  // While the menu is open no key press is the game's or a page shortcut
  // (typing a name, Tab between buttons); Esc closes it. Keys let go still
  // reach the game, so none stays held.
  window.addEventListener('keydown', (event) => {
    if (!menu.hidden) {
      event.stopPropagation();
      if (event.code === 'Escape') {
        api.hide();
      }
    }
  }, true);
  // A tap on the sheet is the sheet's, never the game's.
  for (const type of ['pointerdown', 'pointerup', 'click']) {
    menu.addEventListener(type, (event) => event.stopPropagation());
  }
  // Opened by the address (a watched run's "back to the list").
  if (new URLSearchParams(location.search).get('menu') === 'runs') {
    window.addEventListener('doromoka-started', () => api.show(), {once: true});
    if (!window.doromokaLoading) {
      api.show();
    }
  }
})();
