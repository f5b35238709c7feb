// The on-screen controls of a touch device: a pad that walks in eight
// directions (the thumb may slide between them without lifting), the punch
// button (down is Z down, lifting is Z up: a tap punches, a long hold
// charges) and the pause button. They show on a device whose main pointer is
// coarse, or from the first touch. Each finger holds its own keys, so one
// can walk while another punches; the keys go into the game as the
// keyboard's do (kit/web/page/doromoka.js: pressKey, releaseKey).
'use strict';

(function () {
  const page = window.doromoka;
  if (!page) {
    return;  // the program did not load; the page says so
  }
  const root = document.documentElement;
  const pad = document.getElementById('pad');
  const punch = document.getElementById('punch');
  const pauseButton = document.getElementById('pause-button');
  const screen = document.getElementById('screen');
  const {UP, DOWN, LEFT, RIGHT, Z} = page.keyCodes;
  // The pad's eight directions, from the right going clockwise (y points down).
  const DIRECTIONS = [[RIGHT], [RIGHT, DOWN], [DOWN], [DOWN, LEFT], [LEFT], [LEFT, UP], [UP], [UP, RIGHT]];
  // Nearer the pad's middle than this share of its half width: no direction.
  const DEAD_ZONE = 0.25;

  // --- showing the controls ---
  const useTouch = () => {
    if (!root.classList.contains('touch')) {
      root.classList.add('touch');
      window.dispatchEvent(new Event('doromoka-touch'));
    }
  };
  if (window.matchMedia && matchMedia('(pointer: coarse)').matches) {
    useTouch();
  }
  window.addEventListener('touchstart', useTouch, {capture: true, passive: true});
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') {
      useTouch();
    }
  }, true);
  // No long-press menu over the game.
  document.addEventListener('contextmenu', (event) => {
    if (root.classList.contains('touch')) {
      event.preventDefault();
    }
  });

  // --- keys held by fingers ---
  const held = new Map();      // pointer id -> the key codes it holds
  const fingers = new Map();   // key code -> how many pointers hold it
  function holdKeys(pointerId, codes) {
    const before = held.get(pointerId) || [];
    for (const code of codes) {
      if (!before.includes(code)) {
        fingers.set(code, (fingers.get(code) || 0) + 1);
        if (fingers.get(code) === 1) {
          page.pressKey(code);
        }
      }
    }
    for (const code of before) {
      if (!codes.includes(code)) {
        fingers.set(code, fingers.get(code) - 1);
        if (fingers.get(code) === 0) {
          page.releaseKey(code);
        }
      }
    }
    if (codes.length > 0) {
      held.set(pointerId, codes);
    } else {
      held.delete(pointerId);
    }
    showHeld();
  }
  function showHeld() {
    const down = (code) => (fingers.get(code) || 0) > 0;
    pad.querySelectorAll('.arrow').forEach((part) => {
      part.classList.toggle('on', down(page.keyCodes[part.dataset.key]));
    });
    punch.classList.toggle('on', down(Z));
  }
  const letGo = (event) => holdKeys(event.pointerId, []);
  window.addEventListener('blur', () => {
    for (const pointerId of [...held.keys()]) {
      holdKeys(pointerId, []);
    }
  });

  // --- the pad: the direction from its middle to the finger ---
  function padKeys(event) {
    const box = pad.getBoundingClientRect();
    const half = box.width / 2;
    const x = event.clientX - (box.left + half);
    const y = event.clientY - (box.top + box.height / 2);
    if (Math.hypot(x, y) < DEAD_ZONE * half) {
      return [];
    }
    return DIRECTIONS[(Math.round(Math.atan2(y, x) / (Math.PI / 4)) + 8) % 8];
  }
  pad.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    pad.setPointerCapture(event.pointerId);
    holdKeys(event.pointerId, padKeys(event));
  });
  pad.addEventListener('pointermove', (event) => {
    if (held.has(event.pointerId) || pad.hasPointerCapture(event.pointerId)) {
      holdKeys(event.pointerId, padKeys(event));
    }
  });
  pad.addEventListener('pointerup', letGo);
  pad.addEventListener('pointercancel', letGo);

  // --- punch: Z down while a finger is on it ---
  punch.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    punch.setPointerCapture(event.pointerId);
    holdKeys(event.pointerId, [Z]);
  });
  punch.addEventListener('pointerup', letGo);
  punch.addEventListener('pointercancel', letGo);

  pauseButton.addEventListener('click', () => page.setPaused(!page.paused));

  // --- a tap on the picture goes on, as Z does, outside the round ---
  screen.addEventListener('pointerdown', (event) => {
    if (page.scene !== 'Game' && !page.paused) {
      event.preventDefault();
      screen.setPointerCapture(event.pointerId);
      holdKeys(event.pointerId, [Z]);
    }
  });
  screen.addEventListener('pointerup', letGo);
  screen.addEventListener('pointercancel', letGo);
})();
