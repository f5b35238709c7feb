// The player's settings, kept in the browser's storage as the desktop keeps
// its settings file: the volume, mute, the HUD's outline, and the language last asked for by
// the page's address (?lang=), which later visits keep. Runs first: the
// other scripts find it as window.doromokaSettings.
'use strict';

(function () {
  const KEY = 'doromoka.settings';
  const LANGUAGE_TAG = /^[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8})?$/;
  const values = {volume: 100, muted: false, hudOutline: true, lang: null};
  try {
    const stored = JSON.parse(localStorage.getItem(KEY) || '{}');
    if (Number.isInteger(stored.volume) && stored.volume >= 0 && stored.volume <= 100) {
      values.volume = stored.volume;
    }
    for (const flag of ['muted', 'hudOutline']) {
      if (typeof stored[flag] === 'boolean') {
        values[flag] = stored[flag];
      }
    }
    if (typeof stored.lang === 'string' && LANGUAGE_TAG.test(stored.lang)) {
      values.lang = stored.lang;
    }
  } catch {
    // no storage, or something else in it: the defaults
  }
  const settings = {
    values,
    save() {
      try {
        localStorage.setItem(KEY, JSON.stringify(values));
      } catch {
        // storage full or switched off: the settings last for this visit
      }
    },
  };
  const asked = new URLSearchParams(location.search).get('lang');
  if (asked !== null && LANGUAGE_TAG.test(asked) && asked !== values.lang) {
    values.lang = asked;
    settings.save();
  }
  window.doromokaSettings = settings;
})();
