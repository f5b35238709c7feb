// What a player expects of a page: M mutes and − + set the volume as on the
// desktop, O turns the HUD's outline off and on (kept in the browser's storage), F and the button toggle
// fullscreen (the button reachable by keyboard), the page's language
// follows the game's, and a line under the picture says how to play with
// what the device has: keys, a pad or touch.
'use strict';

(function () {
  const page = window.doromoka;
  const settings = window.doromokaSettings;
  if (!page || !settings) {
    return;  // the program did not load; the page says so
  }
  const VOLUME_STEP = 10;
  const root = document.documentElement;
  const howto = document.getElementById('howto');
  const fullscreen = document.getElementById('fullscreen');

  // --- the page speaks the game's language (loading.js finds which) ---
  let language = 'ja';
  const japanese = () => language === 'ja';
  const followLanguage = () => {
    language = window.doromokaLoading.language;
    root.lang = language.replace('_', '-').replace(/@.*/, '');
    showHowTo();
  };
  window.addEventListener('doromoka-language', followLanguage);

  // --- how to play, with what the device has ---
  const HOW_TO = {
    keys: () => ['矢印キー: 歩く　Z: パンチ・決定　Esc: 一時停止　M − +: 音',
                 'Arrow keys: walk · Z: punch, go on · Esc: pause · M − +: sound'],
    // The names on the buttons of the pad used last.
    pad: ({south, start}) => [`十字キー・スティック: 歩く　${south}: パンチ・決定　${start}: 一時停止`,
                              `D-pad or stick: walk · ${south}: punch, go on · ${start}: pause`],
    touch: () => ['左のパッド: 歩く　Z: パンチ・決定　II: 一時停止',
                  'Pad: walk · Z: punch, go on · II: pause'],
  };
  let padSeen = false;
  let noticeUntil = 0;
  let noticeTimer = 0;
  function showHowTo() {
    if (performance.now() < noticeUntil) {
      return;
    }
    const device = root.classList.contains('touch') ? 'touch' : padSeen ? 'pad' : 'keys';
    howto.textContent = HOW_TO[device](page.padNames)[japanese() ? 0 : 1];
    howto.dataset.device = device;
  }
  // A pad came or another was used: doromoka.js has its buttons' names.
  window.addEventListener('doromoka-pad', () => {
    padSeen = true;
    showHowTo();
  });
  window.addEventListener('doromoka-touch', showHowTo);
  showHowTo();
  if (window.doromokaLoading.language) {
    followLanguage();  // known before this script ran
  }

  // A short notice in the line (the volume), then the line again.
  function notice(text) {
    howto.textContent = text;
    noticeUntil = performance.now() + 2000;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => {
      noticeUntil = 0;
      showHowTo();
    }, 2000);
  }

  // --- volume and mute ---
  const values = settings.values;
  const applyVolume = () => page.audio.setLevel(values.muted ? 0 : values.volume / 100);
  applyVolume();
  function changeVolume(muted, volume) {
    values.muted = muted;
    values.volume = Math.min(100, Math.max(0, volume));
    applyVolume();
    settings.save();
    // While muted the level is the one the sound comes back at.
    notice(muted ? (japanese() ? `消音（戻すと音量 ${values.volume}%）` : `Muted (back at ${values.volume}%)`)
                 : `${japanese() ? '音量' : 'Volume'} ${values.volume}%`);
  }

  // --- the HUD's outline (a scripted run keeps the runner's pictures) ---
  const scripted = new URLSearchParams(location.search).has('keys');
  function toggleOutline() {
    if (scripted) {
      return;
    }
    values.hudOutline = !values.hudOutline;
    page.hudOutline = values.hudOutline;
    settings.save();
    notice(japanese() ? `時間と金に縁取り：${values.hudOutline ? 'あり' : 'なし'}`
                      : `Outlined clock and money: ${values.hudOutline ? 'on' : 'off'}`);
  }

  // --- fullscreen ---
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (root.requestFullscreen) {
      root.requestFullscreen().catch(() => {});
    }
  }
  fullscreen.addEventListener('click', toggleFullscreen);

  // Before the game's keys (doromoka.js listens on the window, later): Tab
  // moves between the page's buttons, Enter and Space press the one that
  // has the focus, and neither reaches the game.
  window.addEventListener('keydown', (event) => {
    const onButton = event.target instanceof HTMLButtonElement;
    if (event.code === 'Tab' || (onButton && (event.code === 'Enter' || event.code === 'Space'))) {
      event.stopPropagation();
    }
  }, true);
  window.addEventListener('keydown', (event) => {
    if (event.repeat || event.ctrlKey || event.metaKey || event.altKey) {
      return;
    }
    switch (event.code) {
      case 'KeyM':
        changeVolume(!values.muted, values.volume);
        break;
      case 'Minus':
      case 'NumpadSubtract':
        changeVolume(values.muted, values.volume - VOLUME_STEP);
        break;
      case 'Equal':
      case 'NumpadAdd':
        changeVolume(values.muted, values.volume + VOLUME_STEP);
        break;
      case 'KeyF':
        toggleFullscreen();
        break;
      case 'KeyO':
        toggleOutline();
        break;
      default:
        break;
    }
  });
})();
