// The prompt to go on, over the foot of the picture but not in it: the game
// asks for it (kit/web/web_backend.cpp) where it waits for Z and nothing on
// the screen says so, fading it in after a while without a key, and takes
// it away at the next key or touch. It names the key in Z's place as the
// keyboard prints it, the pad's button after a pad was used, or a tap on a
// touch screen; its texts come from the game's catalogue.
'use strict';

(function () {
  const page = window.doromoka;
  const prompt = document.getElementById('prompt');
  if (!page || !prompt) {
    return;  // the program did not load (the page says so), or no place for it
  }
  const root = document.documentElement;

  // At the title the key starts the game: `startFormat` says so.
  page.showPrompt = (opacity, format, startFormat, tap, pad) => {
    if (opacity <= 0) {
      prompt.hidden = true;
      return;
    }
    const key = root.classList.contains('touch') ? tap : pad ? page.padNames.south : page.zKey;
    prompt.textContent = (page.scene === 'Start' ? startFormat : format).replace('%s', key);
    prompt.style.opacity = String(opacity / 255);
    prompt.hidden = false;
  };
})();
