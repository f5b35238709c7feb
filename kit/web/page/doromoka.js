// The page's side of the web backend (put before the compiled program as
// Emscripten's --pre-js): the files, the canvas, the keyboard and pads, Web
// Audio, the frame clock, pausing, and the figures that tests and the
// measurement script read. The program calls in through Module.doromoka
// (kit/web/page_bridge.cpp).
'use strict';

(function () {
  const WIDTH = 640;
  const HEIGHT = 480;
  const FRAME_MS = 1000 / 60;
  const MAX_FIGURES = 20000;

  // KeyboardEvent.code to DirectInput scan code: keys by their place on the
  // keyboard, as the desktop reads them.
  const SCAN_CODES = {
    Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05, Digit5: 0x06,
    Digit6: 0x07, Digit7: 0x08, Digit8: 0x09, Digit9: 0x0A, Digit0: 0x0B, Minus: 0x0C,
    Equal: 0x0D, Backspace: 0x0E, Tab: 0x0F, KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13,
    KeyT: 0x14, KeyY: 0x15, KeyU: 0x16, KeyI: 0x17, KeyO: 0x18, KeyP: 0x19, BracketLeft: 0x1A,
    BracketRight: 0x1B, Enter: 0x1C, ControlLeft: 0x1D, KeyA: 0x1E, KeyS: 0x1F, KeyD: 0x20,
    KeyF: 0x21, KeyG: 0x22, KeyH: 0x23, KeyJ: 0x24, KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27,
    Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2A, Backslash: 0x2B, KeyZ: 0x2C, KeyX: 0x2D,
    KeyC: 0x2E, KeyV: 0x2F, KeyB: 0x30, KeyN: 0x31, KeyM: 0x32, Comma: 0x33, Period: 0x34,
    Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37, AltLeft: 0x38, Space: 0x39,
    CapsLock: 0x3A, F1: 0x3B, F2: 0x3C, F3: 0x3D, F4: 0x3E, F5: 0x3F, F6: 0x40, F7: 0x41,
    F8: 0x42, F9: 0x43, F10: 0x44, NumLock: 0x45, ScrollLock: 0x46, Numpad7: 0x47,
    Numpad8: 0x48, Numpad9: 0x49, NumpadSubtract: 0x4A, Numpad4: 0x4B, Numpad5: 0x4C,
    Numpad6: 0x4D, NumpadAdd: 0x4E, Numpad1: 0x4F, Numpad2: 0x50, Numpad3: 0x51, Numpad0: 0x52,
    NumpadDecimal: 0x53, IntlBackslash: 0x56, F11: 0x57, F12: 0x58, F13: 0x64, F14: 0x65,
    F15: 0x66, KanaMode: 0x70, IntlRo: 0x73, Convert: 0x79, NonConvert: 0x7B, IntlYen: 0x7D,
    NumpadEqual: 0x8D, NumpadEnter: 0x9C, ControlRight: 0x9D, NumpadComma: 0xB3,
    NumpadDivide: 0xB5, PrintScreen: 0xB7, AltRight: 0xB8, Pause: 0xC5, Home: 0xC7,
    ArrowUp: 0xC8, PageUp: 0xC9, ArrowLeft: 0xCB, ArrowRight: 0xCD, End: 0xCF,
    ArrowDown: 0xD0, PageDown: 0xD1, Insert: 0xD2, Delete: 0xD3, MetaLeft: 0xDB,
    MetaRight: 0xDC, ContextMenu: 0xDD,
  };
  const KEY_Z = 0x2C;
  const KEY_UP = 0xC8;
  const KEY_DOWN = 0xD0;
  const KEY_LEFT = 0xCB;
  const KEY_RIGHT = 0xCD;

  // Pads in the browser's standard layout: the d-pad and the left stick
  // walk, the south and west face buttons punch, Start pauses.
  const PAD_SOUTH = 0;
  const PAD_WEST = 2;
  const PAD_START = 9;
  const PAD_DPAD = [[12, KEY_UP], [13, KEY_DOWN], [14, KEY_LEFT], [15, KEY_RIGHT]];
  const STICK_DEAD_ZONE = 0.3;
  // What a pad prints on those buttons, by its maker (the layout gives the
  // buttons by place, so a Nintendo pad's south button reads B), as the
  // desktop's window names them. Browsers give the maker in the pad's id:
  // "... (STANDARD GAMEPAD Vendor: 054c Product: 0ce6)" or "054c-0ce6-...".
  const PAD_NAMES = {
    '054c': {south: '×', west: '□', start: 'OPTIONS'},
    '057e': {south: 'B', west: 'Y', start: '+'},
    other: {south: 'A', west: 'X', start: 'Start'},
  };
  const padNamesOf = (id) => {
    const vendor = /Vendor: ([0-9a-f]{4})/i.exec(id) || /^([0-9a-f]{4})-[0-9a-f]{4}-/i.exec(id);
    return PAD_NAMES[vendor ? vendor[1].toLowerCase() : 'other'] || PAD_NAMES.other;
  };
  // The stick's eight directions, from the right going clockwise (y points down).
  const STICK_KEYS = [[KEY_RIGHT], [KEY_RIGHT, KEY_DOWN], [KEY_DOWN], [KEY_DOWN, KEY_LEFT],
                      [KEY_LEFT], [KEY_LEFT, KEY_UP], [KEY_UP], [KEY_UP, KEY_RIGHT]];

  const page = {
    paused: false,
    audio: null,
    // Figures for tests and the measurement script.
    presents: 0,
    firstPictureMs: null,
    // When loading reached each step, in milliseconds since the page opened.
    marks: {},
    passMs: [],
    canvasMs: [],
    shownPass: 0,
    // The names on the buttons of the pad used last (comforts.js and
    // prompt.js show them; 'doromoka-pad' says when they change).
    padNames: PAD_NAMES.other,
    // The key in Z's place as the keyboard prints it (Y on a German one).
    zKey: 'Z',
    pass: 0,
    scene: '',
    state: null,  // with ?watch=1: the last pass's line of the runner's trace
    soundsStarted: [],
    consoleLines: [],
  };
  Module.doromoka = page;
  if (typeof window !== 'undefined') {
    window.doromoka = page;
  }

  // --- arguments: a scripted run from the page's query ---
  const query = new URLSearchParams(location.search);
  const args = [];
  const scripted = query.has('keys');
  // The HUD's outline: the player's setting (comforts.js turns it with O);
  // a scripted run draws the runner's pictures, outlined only with ?outline=1.
  page.hudOutline = scripted ? query.get('outline') === '1' : window.doromokaSettings.values.hudOutline;
  for (const name of ['keys', 'pass', 'seed', 'realtime', 'watch']) {
    if (query.has(name)) {
      args.push('--' + name, query.get(name));
    }
  }
  // The game's language, as loading.js chose it.
  const loading = window.doromokaLoading;
  if (loading.wantedLanguage !== null) {
    args.push('--lang', loading.wantedLanguage);
  }
  Module.arguments = args;

  // --- messages: the program's standard error goes to the console ---
  const say = (text) => {
    if (page.consoleLines.length < 1000) {
      page.consoleLines.push(text);
    }
    console.warn(text);
  };
  Module.print = (text) => console.log(text);
  Module.printErr = say;

  // --- files: what the title needs, from the packs into the file system first ---
  // loading.js fetches them while the program itself is still on its way;
  // they go into the file system just before it starts. Without them (or
  // with a damaged pack) the page says so and the game does not start.
  const files = loading.files.catch((error) => {
    say(`doromoka: cannot fetch the game's files (${error.message})`);
    loading.fail(error.damaged ? 'damaged' : 'files', error.message);
    return null;
  });
  const writeFile = ([path, bytes]) => {
    const folder = path.substring(0, path.lastIndexOf('/'));
    if (folder) {
      FS.mkdirTree('/' + folder);
    }
    FS.writeFile('/' + path, bytes);
  };
  // The rest (the music, the font) once the first picture is shown. A pack
  // that does not come is named in the console and said in one line on the
  // page (texts.js); the game plays on without it.
  const LATER_PACKS = {'scenes.pack': ['the pictures', 'missingPictures'], 'font.pack': ['the font', 'missingFont']};
  const packHolds = (pack) => LATER_PACKS[pack] || (pack.startsWith('music-') ? ['the music', 'missingMusic']
    : pack.startsWith('files-') ? ['the glyphs', 'missingFont'] : [pack, 'missingPictures']);
  let fetchingLater = false;
  const fetchLater = () => {
    if (fetchingLater) {
      return;
    }
    fetchingLater = true;
    loading.fetchLater((file) => {
      writeFile(file);
      page.audio.arrived(file[0]);
    }, (pack, error) => {
      const [holds, line] = packHolds(pack);
      say(`doromoka: cannot fetch ${holds} (${error.message})`);
      loading.sayMissing(line);
    })
      .then((all) => {
        page.marks.laterFetched = performance.now();
        page.allFetched = all;
        if (all) {
          window.dispatchEvent(new Event('doromoka-fetched'));
        }
      });
  };
  window.addEventListener('doromoka-started', fetchLater);
  page.fileComing = (path) => loading.coming(path.replace(/^\/+/, ''));
  page.fileFetchedLater = (path) => loading.fetchedLater(path.replace(/^\/+/, ''));
  // The game draws a picture still on its way (a scripted run, which shows
  // nothing before its last pass, gets here before the first picture).
  page.waitForFile = (path) => {
    fetchLater();
    page.marks.waitedForFile = page.marks.waitedForFile || performance.now();
    return loading.waitFor(path.replace(/^\/+/, ''));
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    addRunDependency('doromoka-files');
    files.then((fetched) => {
      if (!fetched) {
        return;  // the page shows why; the dependency stays, so the game never starts
      }
      fetched.forEach(writeFile);
      page.marks.filesFetched = performance.now();
      removeRunDependency('doromoka-files');
    }).catch((error) => loading.fail('stopped', error.message));
  });

  // --- the canvas ---
  const screen = document.getElementById('screen');
  const context = screen.getContext('2d', {alpha: false});
  const picture = context.createImageData(WIDTH, HEIGHT);
  page.present = (rgba) => {
    picture.data.set(HEAPU8.subarray(rgba, rgba + WIDTH * HEIGHT * 4));
    context.putImageData(picture, 0, 0);
    page.presents += 1;
    if (page.presents === 1) {
      page.marks.started = performance.now();
    } else if (page.presents === 2) {
      // The first present shows the black screen before pass 1; this is the
      // first picture the game drew.
      page.firstPictureMs = performance.now();
      loading.done();
      setTimeout(() => page.audio.start(), 0);
    }
  };
  Module.onRuntimeInitialized = () => {
    page.marks.runtimeReady = performance.now();
  };
  // Stopped before it ran: the program (its WebAssembly) did not load.
  Module.onAbort = (what) => loading.fail(page.marks.runtimeReady === undefined ? 'script' : 'stopped',
                                          String(what || ''));
  // The program could not start: a bad address (seed, pass, key script).
  page.failed = (message) => loading.fail('arguments', message);

  // --- sound: Web Audio, each sound with its voices used in turn ---
  // Music is large and slow to decode: a track is decoded when it is asked
  // to play or when the scene before its own is on, not all at the start.
  const isMusic = (path) => path.includes('/BGM/');
  const MUSIC_NEAR = {
    Start: ['RezededeTheme'], Opening: ['RezededeTheme'], Game: ['RezededeEnding', 'RezededeBAD'],
    Result: ['RezededeTitle'], Result2: ['RezededeTitle'],
  };
  // The mix, as the desktop's (kit/sdl/sound_bank.cpp, kit/mix/master_bus.cpp):
  // every voice staged below full level (music a little above the effects),
  // their sum through a look-ahead limiter whose ceiling is -1 dBFS, then the
  // master volume, which glides to a new level instead of jumping.
  const EFFECT_LEVEL = 48 / 128;
  const MUSIC_LEVEL = 56 / 128;
  const VOLUME_GLIDE_S = 0.008;
  const VOICE_FADE_S = 0.004;  // a voice stopped or restarted fades out this fast
  // The limiter runs as an AudioWorklet, from this function's source: the
  // desktop's algorithm, sample for sample.
  function limiterModule(ceiling, lookAhead, releaseSeconds) {
    class Limiter extends AudioWorkletProcessor {
      constructor() {
        super();
        this.release = 1 - Math.exp(-1 / (releaseSeconds * sampleRate));
        this.held = 1;
        this.sum = lookAhead;
        this.at = 0;
        this.delayed = new Float32Array(2 * lookAhead);
        this.heldRing = new Float64Array(lookAhead).fill(1);
        this.minGain = new Float64Array(lookAhead);
        this.minFrame = new Float64Array(lookAhead);
        this.minFront = 0;
        this.minCount = 0;
        this.frame = 0;
      }
      process(inputs, outputs) {
        const input = inputs[0];
        const [outLeft, outRight] = outputs[0];
        const left = input.length > 0 ? input[0] : null;
        const right = input.length > 1 ? input[1] : left;
        for (let i = 0; i < outLeft.length; ++i) {
          const l = left ? left[i] : 0;
          const r = right ? right[i] : 0;
          const peak = Math.max(Math.abs(l), Math.abs(r));
          const needed = peak > ceiling ? ceiling / peak : 1;
          if (this.minCount > 0 && this.minFrame[this.minFront] <= this.frame - lookAhead) {
            this.minFront = (this.minFront + 1) % lookAhead;
            this.minCount -= 1;
          }
          while (this.minCount > 0 &&
                 this.minGain[(this.minFront + this.minCount - 1) % lookAhead] >= needed) {
            this.minCount -= 1;
          }
          const back = (this.minFront + this.minCount) % lookAhead;
          this.minGain[back] = needed;
          this.minFrame[back] = this.frame;
          this.minCount += 1;
          const lowest = this.minGain[this.minFront];
          this.held = lowest < this.held ? lowest : this.held + (lowest - this.held) * this.release;
          this.sum += this.held - this.heldRing[this.at];
          this.heldRing[this.at] = this.held;
          const limit = Math.min(1, this.sum / lookAhead);
          this.delayed[2 * this.at] = l;
          this.delayed[2 * this.at + 1] = r;
          this.at = (this.at + 1) % lookAhead;
          outLeft[i] = this.delayed[2 * this.at] * limit;
          outRight[i] = this.delayed[2 * this.at + 1] * limit;
          this.frame += 1;
        }
        return true;
      }
    }
    registerProcessor('doromoka-limiter', Limiter);
  }
  const LIMITER_SOURCE = `(${limiterModule})(0.891, 128, 0.120);`;

  class Audio {
    constructor() {
      this.context = null;
      this.output = null;   // the master volume
      this.buses = null;    // {effects, music}: the staged sums, into the limiter
      this.limited = null;  // a promise: the limiter is in the graph
      this.when = null;     // for offline rendering: the time calls are made at
      this.sounds = new Map();
      this.waiting = [];  // sounds to decode, in turn
      this.decoding = false;
      this.level = 1;  // the master volume, 0 to 1 (kit/web/page/comforts.js sets it)
    }
    now() {
      return this.when !== null ? this.when : this.context.currentTime;
    }
    setLevel(level) {
      this.level = level;
      if (this.output) {
        const gain = this.output.gain;
        const now = this.now();
        gain.cancelScheduledValues(now);
        gain.setValueAtTime(gain.value, now);
        gain.linearRampToValueAtTime(level, now + VOLUME_GLIDE_S);
      }
    }
    // The mix's nodes in `context`: the voices go into the buses, the
    // buses straight to the master volume until the limiter's module has
    // loaded (a few milliseconds), then through the limiter.
    connect(context) {
      this.context = context;
      this.output = context.createGain();
      this.output.gain.value = this.level;
      this.output.connect(context.destination);
      const sum = context.createGain();
      sum.connect(this.output);
      this.buses = {effects: context.createGain(), music: context.createGain()};
      this.buses.effects.gain.value = EFFECT_LEVEL;
      this.buses.music.gain.value = MUSIC_LEVEL;
      this.buses.effects.connect(sum);
      this.buses.music.connect(sum);
      const module = URL.createObjectURL(new Blob([LIMITER_SOURCE], {type: 'text/javascript'}));
      this.limited = (context.audioWorklet ? context.audioWorklet.addModule(module)
                                           : Promise.reject(new Error('no AudioWorklet')))
        .then(() => new AudioWorkletNode(context, 'doromoka-limiter', {
          numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [2],
          channelCount: 2, channelCountMode: 'explicit', channelInterpretation: 'speakers'}))
        .catch(() => {
          // A browser without worklets: its compressor as a limiter, which
          // only lets a short peak through.
          const compressor = context.createDynamicsCompressor();
          compressor.threshold.value = -6;
          compressor.knee.value = 0;
          compressor.ratio.value = 20;
          compressor.attack.value = 0.001;
          compressor.release.value = 0.12;
          return compressor;
        })
        .then((limiter) => {
          sum.disconnect();
          sum.connect(limiter);
          limiter.connect(this.output);
          URL.revokeObjectURL(module);
        });
      return this.limited;
    }
    // Opening the browser's audio can take a second where there is no sound
    // device, so it waits until the first picture is on the screen.
    start() {
      if (!this.context) {
        this.connect(new AudioContext());
        this.sounds.forEach((sound) => {
          if (!isMusic(sound.path) || sound.voices.some((voice) => voice && voice.waiting)) {
            this.decode(sound);
          }
        });
        this.near(page.scene);
        page.marks.audioStarted = performance.now();
      }
      return this.context;
    }
    // The browser lets sound start only after the player has pressed something.
    wake() {
      const context = this.start();
      if (context.state === 'suspended' && !page.paused) {
        context.resume().catch(() => {});
      }
    }
    pause(paused) {
      if (this.context) {
        (paused ? this.context.suspend() : this.context.resume()).catch(() => {});
      }
    }
    load(handle, path, voices) {
      const sound = {path, voices: new Array(voices).fill(null), next: 0, buffer: null,
                     bytes: loading.coming(path) ? null : FS.readFile('/' + path)};
      this.sounds.set(handle, sound);
      if (this.context && !isMusic(path)) {
        this.decode(sound);
      }
    }
    // The file at `path` has come after the first picture: its sounds can
    // be decoded now, at once if one was asked to play; music only when its
    // scene is near.
    arrived(path) {
      this.sounds.forEach((sound) => {
        if (sound.path === path && !sound.buffer && !sound.bytes) {
          sound.bytes = FS.readFile('/' + path);
          if (this.context && sound.voices.some((voice) => voice && voice.waiting)) {
            this.waiting.unshift(sound);
            this.decodeNext();
          } else if (this.context && !isMusic(path)) {
            this.decode(sound);  // an effect: small, and soon wanted
          }
        }
      });
      this.near(page.scene);
    }
    // The game is in `scene` now: the music of the scenes that may follow.
    near(scene) {
      if (!this.context) {
        return;
      }
      const names = MUSIC_NEAR[scene] || [];
      this.sounds.forEach((sound) => {
        if (names.some((name) => sound.path.endsWith(`/${name}.mp3`))) {
          this.decode(sound);
        }
      });
    }
    // Sounds are decoded one at a time, in the order they were loaded (a
    // sound asked to play goes first): decoding them all at once took every
    // core of a small machine, and the game's frames with them.
    decode(sound) {
      if (sound.bytes && !this.waiting.includes(sound)) {
        this.waiting.push(sound);
        this.decodeNext();
      }
    }
    decodeNext() {
      if (this.decoding || this.waiting.length === 0) {
        return;
      }
      const sound = this.waiting.shift();
      const bytes = sound.bytes;
      sound.bytes = null;
      this.decoding = true;
      this.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length))
        .then((buffer) => {
          sound.buffer = buffer;
          // A loop asked for while decoding starts now; a single play would be late.
          sound.voices.forEach((voice, index) => {
            if (voice && voice.waiting && voice.loop) {
              this.startVoice(sound, index, true);
            }
          });
        })
        .catch(() => say(`doromoka: cannot load ${sound.path}: not a sound the browser can decode`))
        .finally(() => {
          this.decoding = false;
          this.decodeNext();
        });
    }
    startVoice(sound, index, loop) {
      const node = this.context.createBufferSource();
      node.buffer = sound.buffer;
      node.loop = loop;
      const fader = this.context.createGain();
      node.connect(fader);
      fader.connect(loop ? this.buses.music : this.buses.effects);
      node.onended = () => {
        node.disconnect();
        fader.disconnect();
      };
      node.start(this.now());
      sound.voices[index] = {node, fader, start: this.now()};
      if (page.soundsStarted.length < MAX_FIGURES) {
        page.soundsStarted.push(sound.path);
      }
    }
    stopVoice(sound, index) {
      // Faded out in a few milliseconds rather than cut (a click), then let
      // go; one that has barely begun (many coins in one pass restart the
      // same voice) stops at once, so that no more voices sound together
      // than a sound has.
      const voice = sound.voices[index];
      if (voice && voice.node) {
        const now = this.now();
        const fade = now - voice.start < VOICE_FADE_S ? 0 : VOICE_FADE_S;
        voice.fader.gain.setValueAtTime(1, now);
        voice.fader.gain.linearRampToValueAtTime(0, now + fade);
        try {
          voice.node.stop(now + fade);
        } catch (error) {
          // never started: nothing to stop
        }
      }
      sound.voices[index] = null;
    }
    play(handle, loop) {
      const sound = this.sounds.get(handle);
      if (!sound) {
        return;
      }
      // The next voice in turn: playing on it restarts it if it still sounds.
      const index = sound.next;
      sound.next = (index + 1) % sound.voices.length;
      this.stopVoice(sound, index);
      if (sound.buffer) {
        this.startVoice(sound, index, loop);
      } else {
        sound.voices[index] = {waiting: true, loop};
        const queued = this.waiting.indexOf(sound);
        if (queued > 0) {
          this.waiting.splice(queued, 1);
          this.waiting.unshift(sound);
        } else if (queued < 0 && this.context && sound.bytes) {
          this.waiting.unshift(sound);  // music not decoded yet: first in turn
          this.decodeNext();
        }
      }
    }
    stop(handle) {
      const sound = this.sounds.get(handle);
      if (sound) {
        sound.voices.forEach((_, index) => this.stopVoice(sound, index));
      }
    }
    remove(handle) {
      this.stop(handle);
      const sound = this.sounds.get(handle);
      this.waiting = this.waiting.filter((waiting) => waiting !== sound);
      this.sounds.delete(handle);
    }
  }
  page.audio = new Audio();
  // For the mix's test, which renders a round offline through the same mix:
  // the class, and a sound file's bytes once its pack is here (else null).
  page.Audio = Audio;
  page.soundBytes = (path) => (loading.coming(path) ? null : FS.readFile('/' + path));

  // --- keys held and tapped, read by the game once a pass ---
  // `keyboard` holds the keys down now; `tapped` the keys that went down
  // since the game last read them, so that a press let go before the next
  // pass (a quick tap on a busy machine) still reaches the game once.
  // `withheld`: keys pressed during a pause, kept from the game until they
  // are let go, so that nothing pressed there acts as a new press after it.
  const keyboard = new Uint8Array(256);
  const tapped = new Uint8Array(256);
  const withheld = new Uint8Array(256);
  const heldAtPause = new Uint8Array(256);
  // The same for the pads' keys, as the page saw them at its last look.
  const padKeys = new Uint8Array(256);
  const padTapped = new Uint8Array(256);
  const padWithheld = new Uint8Array(256);
  const padHeldAtPause = new Uint8Array(256);

  // --- pausing: Esc or a pad's Start, and whenever the tab is hidden ---
  const pauseScreen = document.getElementById('pause');
  page.setPaused = (paused) => {
    if (page.paused === paused) {
      return;
    }
    page.paused = paused;
    if (paused) {
      heldAtPause.set(keyboard);
      padHeldAtPause.set(padKeys);
    } else {
      for (let i = 0; i < 256; ++i) {
        withheld[i] |= keyboard[i] & ~heldAtPause[i];
        padWithheld[i] |= padKeys[i] & ~padHeldAtPause[i];
      }
    }
    tapped.fill(0);
    padTapped.fill(0);
    pauseScreen.hidden = !paused;
    page.audio.pause(paused);
  };
  // The key in Z's place, as the player's keyboard labels it (Y on a German one).
  if (navigator.keyboard && navigator.keyboard.getLayoutMap) {
    navigator.keyboard.getLayoutMap().then((layout) => {
      const label = layout.get('KeyZ');
      if (label) {
        page.zKey = label.toUpperCase();
        document.querySelectorAll('.key-z').forEach((element) => {
          element.textContent = page.zKey;
        });
      }
    }).catch(() => {});
  }
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      page.setPaused(true);
    }
  });
  pauseScreen.addEventListener('click', () => page.setPaused(false));

  // --- keys ---
  window.addEventListener('keydown', (event) => {
    page.audio.wake();
    if (event.code === 'Escape') {
      if (!event.repeat) {
        page.setPaused(!page.paused);
      }
      event.preventDefault();
      return;
    }
    const code = SCAN_CODES[event.code];
    if (code !== undefined) {
      keyboard[code] = 1;
      if (!event.repeat) {
        tapped[code] = 1;
      }
      if (!event.ctrlKey && !event.metaKey && event.code !== 'F11' && event.code !== 'F12') {
        event.preventDefault();  // no scrolling by arrows or space
      }
    }
  });
  window.addEventListener('keyup', (event) => {
    const code = SCAN_CODES[event.code];
    if (code !== undefined) {
      keyboard[code] = 0;
      withheld[code] = 0;
    }
  });
  // Keys from the page's own controls (touch), held and let go as the keyboard's.
  page.keyCodes = {UP: KEY_UP, DOWN: KEY_DOWN, LEFT: KEY_LEFT, RIGHT: KEY_RIGHT, Z: KEY_Z};
  page.pressKey = (code) => {
    keyboard[code] = 1;
    tapped[code] = 1;
  };
  page.releaseKey = (code) => {
    keyboard[code] = 0;
    withheld[code] = 0;
  };
  // A key let go while the page had no focus sends no keyup.
  window.addEventListener('blur', () => {
    keyboard.fill(0);
    tapped.fill(0);
    withheld.fill(0);
  });
  window.addEventListener('pointerdown', () => page.audio.wake());

  // Looks at the pads (each animation frame, and as the game reads the
  // keys): the keys they hold, the ones that went down since the game last
  // read them, and Start.
  let startWasDown = false;
  const padLook = new Uint8Array(256);
  let padNamesFrom = null;
  function usePadNames(pad) {
    if (pad.id === padNamesFrom) {
      return;
    }
    padNamesFrom = pad.id;
    page.padNames = padNamesOf(pad.id);
    document.querySelectorAll('[data-pad-button]').forEach((element) => {
      element.textContent = page.padNames[element.dataset.padButton];
    });
    window.dispatchEvent(new Event('doromoka-pad'));
  }
  window.addEventListener('gamepadconnected', (event) => {
    if (padNamesFrom === null) {
      usePadNames(event.gamepad);
    }
  });
  function readPads() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    let startDown = false;
    padLook.fill(0);
    for (const pad of pads) {
      if (!pad || !pad.connected) {
        continue;
      }
      const pressed = (index) => index < pad.buttons.length && pad.buttons[index].pressed;
      if (pad.buttons.some((button) => button.pressed)) {
        usePadNames(pad);
      }
      startDown = startDown || pressed(PAD_START);
      if (pressed(PAD_SOUTH) || pressed(PAD_WEST)) {
        padLook[KEY_Z] = 1;
      }
      for (const pair of PAD_DPAD) {
        if (pressed(pair[0])) {
          padLook[pair[1]] = 1;
        }
      }
      if (pad.axes.length >= 2) {
        const x = pad.axes[0];
        const y = pad.axes[1];
        if (Math.hypot(x, y) >= STICK_DEAD_ZONE) {
          const sector = (Math.round(Math.atan2(y, x) / (Math.PI / 4)) + 8) % 8;
          for (const key of STICK_KEYS[sector]) {
            padLook[key] = 1;
          }
        }
      }
    }
    for (let i = 0; i < 256; ++i) {
      if (padLook[i] && !padKeys[i] && !page.paused) {
        padTapped[i] = 1;
      } else if (!padLook[i]) {
        padWithheld[i] = 0;
      }
    }
    padKeys.set(padLook);
    if (startDown && !startWasDown) {
      page.setPaused(!page.paused);
    }
    startWasDown = startDown;
  }

  // Answers what went down since the last read: 0 nothing, 1 a key or a
  // touch, 2 a pad's button (the prompt to go on names what was used last).
  page.readKeys = (pointer) => {
    readPads();
    const keys = HEAPU8.subarray(pointer, pointer + 256);
    let pressed = 0;
    for (let i = 0; i < 256; ++i) {
      keys[i] = (keyboard[i] & ~withheld[i]) | tapped[i] |
                (padKeys[i] & ~padWithheld[i]) | padTapped[i];
      if (padTapped[i]) {
        pressed = 2;
      } else if (tapped[i] && pressed === 0) {
        pressed = 1;
      }
    }
    tapped.fill(0);
    padTapped.fill(0);
    return pressed;
  };
  // kit/web/page/prompt.js shows it.
  page.showPrompt = () => {};

  // --- time: 60 passes a second whatever the display's rate, none while paused ---
  // A watched run may go `speed` times as fast (watching.js sets it): the
  // passes due come one after another, each frame.
  page.speed = 1;
  let deadline = null;
  page.nextFrame = () => new Promise((resolve) => {
    if (page.speed > 1 && !page.paused && deadline !== null && performance.now() < deadline + 250 &&
        performance.now() >= deadline - 2) {
      deadline += FRAME_MS / page.speed;
      resolve();
      return;
    }
    const tick = (now) => {
      readPads();  // a pad's Start pauses and resumes even while nothing runs
      if (page.paused) {
        deadline = null;
        requestAnimationFrame(tick);
        return;
      }
      if (deadline === null || now - deadline > 250) {
        deadline = now;  // starting, or far behind: count afresh from now
      }
      if (now >= deadline - 2) {
        deadline += FRAME_MS / page.speed;
        resolve();
      } else {
        requestAnimationFrame(tick);
      }
    };
    requestAnimationFrame(tick);
  });
  page.sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

  page.recordFrame = (passMs, canvasMs) => {
    if (page.passMs.length < MAX_FIGURES) {
      page.passMs.push(passMs);
      page.canvasMs.push(canvasMs);
    }
  };
  page.passDone = (pass, scene) => {
    if (scene !== page.scene) {
      page.audio.near(scene);
    }
    page.pass = pass;
    page.scene = scene;
    if (scripted && pass % 30 === 0) {
      loading.showPass(pass);
    }
  };
  page.passState = (json) => {
    page.state = JSON.parse(json);
  };
  page.scriptedRunShown = (pass) => {
    page.shownPass = pass;
    loading.done();
    window.dispatchEvent(new Event('doromoka-run-shown'));
  };
})();
