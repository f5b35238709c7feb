// The page until the game's first picture: fetching the game's files with a
// progress bar, and a message in both languages in place of "Loading…" when
// something keeps the game from starting (files missing or damaged, a bad
// address, a program that does not load). Runs after settings.js and before
// doromoka.js, which finds it as window.doromokaLoading.
'use strict';

(function () {
  const MESSAGES = {
    files: ['ゲームのファイルを読み込めません', "The game's files could not be loaded"],
    damaged: ['ゲームのファイルが壊れています', "The game's files are damaged"],
    arguments: ['このアドレスではゲームを始められません', 'The game cannot start with this address'],
    script: ['ゲームのプログラムを読み込めません', "The game's program could not be loaded"],
    stopped: ['エラーで止まりました', 'The game stopped on an error'],
  };

  const status = document.getElementById('status');
  const bar = document.getElementById('progress');
  const errorBox = document.getElementById('error');

  const loading = {
    failure: null,  // {kind, detail} once the page has given up
    finished: false,
    retries: 0,  // fetches tried again after the network failed
    missing: [],  // what the game plays on without, as the page's line says
  };
  window.doromokaLoading = loading;

  class FilesError extends Error {
    constructor(message, damaged) {
      super(message);
      this.damaged = damaged;
    }
  }

  // The network lost for a moment (a train's tunnel) is waited out: a fetch
  // that fails on the network is tried again, a few times, sooner once the
  // browser says it is online again. A server's answer (404) is final.
  const ATTEMPTS = 5;
  const waitToRetry = (attempt) => new Promise((resolve) => {
    const done = () => {
      window.removeEventListener('online', done);
      clearTimeout(timer);
      resolve();
    };
    const timer = setTimeout(done, 500 * 2 ** attempt);
    window.addEventListener('online', done);
  });
  async function retried(what) {
    for (let attempt = 0; ; ++attempt) {
      try {
        return await what();
      } catch (error) {
        if (!error.network || attempt + 1 >= ATTEMPTS) {
          throw error;
        }
        loading.retries += 1;
        await waitToRetry(attempt);
      }
    }
  }
  const lostOnTheWay = (what, error) => {
    const lost = new FilesError(`${what}: ${error.message}`, false);
    lost.network = true;
    return lost;
  };

  async function fetchOk(path) {
    let response;
    try {
      response = await fetch(path);
    } catch (error) {
      throw lostOnTheWay(path, error);
    }
    if (!response.ok) {
      throw new FilesError(`${path}: HTTP ${response.status}`, false);
    }
    return response;
  }

  // A pack's bytes, read as they come so the bar moves (`counted` adds the
  // bytes received so far); exactly its size and digest, or it is damaged.
  const readPack = (pack, counted) => retried(() => readPackOnce(pack, counted));
  async function readPackOnce(pack, counted) {
    const response = await fetchOk(pack.name);
    const bytes = new Uint8Array(pack.size);
    let received = 0;
    const reader = response.body.getReader();
    for (;;) {
      let chunk;
      try {
        chunk = await reader.read();
      } catch (error) {
        counted(-received);  // cut off on its way: counted again on the next try
        throw lostOnTheWay(pack.name, error);
      }
      const {done, value} = chunk;
      if (done) {
        break;
      }
      if (received + value.length > pack.size) {
        reader.cancel().catch(() => {});
        throw new FilesError(`${pack.name} is longer than its index says (${pack.size} bytes)`, true);
      }
      bytes.set(value, received);
      received += value.length;
      counted(value.length);
    }
    if (received !== pack.size) {
      throw new FilesError(`${pack.name} has ${received} of its ${pack.size} bytes`, true);
    }
    // The digest needs a secure page (https or this machine); elsewhere the size alone is checked.
    if (window.crypto && crypto.subtle) {
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      const hex = Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
      if (hex !== pack.sha256) {
        throw new FilesError(`${pack.name} does not match its index's digest`, true);
      }
    }
    return bytes;
  }

  const isCount = (value) => Number.isSafeInteger(value) && value >= 0;
  function checkIndex(index) {
    const packs = index && index.packs;
    const entries = index && index.files;
    const ok = Array.isArray(packs) && Array.isArray(entries) &&
      packs.every((pack) => pack && typeof pack.name === 'string' && /^[\w.-]+$/.test(pack.name) &&
                            isCount(pack.size) && typeof pack.sha256 === 'string') &&
      entries.every((entry) => Array.isArray(entry) && typeof entry[0] === 'string' && packs[entry[1]] &&
                               isCount(entry[2]) && isCount(entry[3]) &&
                               entry[2] + entry[3] <= packs[entry[1]].size);
    if (!ok) {
      throw new FilesError('files.json is not an index of the packs', true);
    }
  }

  // The language the game will speak for `wanted` (a locale name such as
  // "en_GB"), chosen as the program chooses it: the first of the locale and
  // its language alone with a catalogue, else Japanese.
  function gameLanguage(wanted, paths) {
    const [, locale = '', modifier = ''] = /^([^.@]*)(?:\.[^@]*)?(@.*)?$/.exec(wanted || '') || [];
    for (const tag of [locale + modifier, locale.split('_')[0] + modifier]) {
      if (tag === 'ja' || paths.has(`locale/${tag}/LC_MESSAGES/doromoka.mo`)) {
        return tag;
      }
    }
    return 'ja';
  }

  let laterPacks = [];
  let laterPaths = new Set();  // still on their way
  let fetchedLater = new Set();  // every file fetched after the first picture
  let laterFetched = null;

  // The game's files for the title as [path, bytes] pairs: files.pack (and
  // the font for a language without baked glyphs). The rest, the glyphs of
  // the game's language first, comes after the first picture
  // (loading.fetchLater).
  loading.fetchFiles = async (wantedLanguage) => {
    const index = await retried(async () => {
      const response = await fetchOk('files.json');
      const text = await response.text().catch((error) => {
        throw lostOnTheWay('files.json', error);
      });
      try {
        return JSON.parse(text);
      } catch (error) {
        throw new FilesError(`files.json: ${error.message}`, true);
      }
    });
    checkIndex(index);
    const paths = new Set(index.files.map((entry) => entry[0]));
    loading.language = gameLanguage(wantedLanguage, paths);
    window.dispatchEvent(new Event('doromoka-language'));
    // The font draws what the baked glyphs lack: it comes last, unless the
    // language has no baked glyphs, when the title's text needs it.
    const glyphsBaked = paths.has(`font/glyphs-${loading.language}.pack`);
    const now = (pack) => (pack.font ? !glyphsBaked : !pack.later);
    const spoken = (pack) => pack.lang === undefined || pack.lang === loading.language;
    const first = index.packs.filter((pack) => now(pack) && spoken(pack));
    laterPacks = index.packs.filter((pack) => pack.later && spoken(pack) && !first.includes(pack));
    laterPaths = new Set(index.files.filter((entry) => laterPacks.includes(index.packs[entry[1]]))
      .map((entry) => entry[0]));
    fetchedLater = new Set(laterPaths);
    const total = first.reduce((sum, pack) => sum + pack.size, 0);
    let received = 0;
    const count = (bytes) => loading.progress((received += bytes) / Math.max(total, 1));
    const bytes = new Map(await Promise.all(first.map(async (pack) => [pack, await readPack(pack, count)])));
    loading.laterIndex = index;
    return index.files.filter((entry) => bytes.has(index.packs[entry[1]]))
      .map((entry) => [entry[0], bytes.get(index.packs[entry[1]]).subarray(entry[2], entry[2] + entry[3])]);
  };

  // A file that is still on its way (fetched after the first picture).
  loading.coming = (path) => laterPaths.has(path);
  // A file fetched after the first picture: on its way, come, or not come
  // (its pack could not be fetched, which the page has named).
  loading.fetchedLater = (path) => fetchedLater.has(path);

  // The game waits for files still on its way: the progress bar shows how
  // much of their pack has come.
  let waiters = [];  // [path, resolve]
  let laterReceived = 0;
  let laterPack = null;  // the pack on its way now
  const showWaiting = () => {
    if (waiters.length > 0 && !loading.failure) {
      status.hidden = false;
      bar.hidden = false;
      bar.value = laterPack ? Math.min(1, laterReceived / Math.max(laterPack.size, 1)) : 0;
    }
  };
  const settleWaiters = () => {
    const settled = waiters.filter(([path]) => !laterPaths.has(path));
    waiters = waiters.filter(([path]) => laterPaths.has(path));
    settled.forEach(([, resolve]) => resolve());
    if (waiters.length === 0 && loading.finished) {
      status.hidden = true;
    }
  };
  // Resolves once `path` has come, or will not come (its pack failed).
  loading.waitFor = (path) => new Promise((resolve) => {
    if (!laterPaths.has(path)) {
      resolve();
      return;
    }
    waiters.push([path, resolve]);
    showWaiting();
  });

  // The files fetched after the first picture, one pack after another in
  // the order the game needs them; `arrived([path, bytes])` gets each, and
  // `failed(pack name, error)` each pack that cannot be fetched (the others
  // still come). Resolves to whether every pack came.
  loading.fetchLater = (arrived, failed) => {
    if (laterFetched) {
      return laterFetched;
    }
    const index = loading.laterIndex;
    laterFetched = (async () => {
      let all = true;
      for (const pack of laterPacks) {
        laterPack = pack;
        laterReceived = 0;
        let bytes = null;
        try {
          bytes = await readPack(pack, (count) => {
            laterReceived += count;
            showWaiting();
          });
        } catch (error) {
          failed(pack.name, error);
          all = false;
        }
        for (const entry of index.files) {
          if (index.packs[entry[1]] === pack) {
            laterPaths.delete(entry[0]);
            if (bytes) {
              arrived([entry[0], bytes.subarray(entry[2], entry[2] + entry[3])]);
            }
          }
        }
        settleWaiters();
      }
      laterPack = null;
      return all;
    })();
    return laterFetched;
  };

  loading.progress = (fraction) => {
    bar.value = Math.min(1, Math.max(0, fraction));
  };

  // A scripted run going on: how far it is.
  loading.showPass = (pass) => {
    if (!loading.finished && !loading.failure) {
      status.querySelector('.what').textContent = `${pass} / ${new URLSearchParams(location.search).get('pass')}`;
      bar.hidden = true;
    }
  };

  // The page's scripts that the first picture does not need, asked for
  // after it, in this order: on a slow network each would hold one of the
  // browser's few connections that the game's own files are waiting for.
  const LATER_SCRIPTS = ['offline.js', 'kept_runs.js', 'watching.js', 'wake_lock.js'];
  const fetchLaterScripts = () => {
    for (const name of LATER_SCRIPTS) {
      const script = document.createElement('script');
      script.src = name;
      script.async = false;  // run in order, as the page's other scripts do
      document.body.append(script);
    }
  };

  // The first picture is on the canvas.
  loading.done = () => {
    if (!loading.finished) {
      loading.finished = true;
      status.hidden = true;
      fetchLaterScripts();
      window.dispatchEvent(new Event('doromoka-started'));
    }
  };

  // Gives up: one message, in both languages, with what went wrong.
  loading.fail = (kind, detail) => {
    if (loading.failure) {
      return;
    }
    loading.failure = {kind, detail};
    const [japanese, english] = MESSAGES[kind] || MESSAGES.stopped;
    errorBox.querySelector('.ja').textContent = japanese;
    errorBox.querySelector('.en').textContent = english;
    errorBox.querySelector('.detail').textContent = detail || '';
    // Another try can mend all but a bad address.
    retry.hidden = kind === 'arguments';
    errorBox.hidden = false;
    status.hidden = true;
    if (!retry.hidden) {
      retry.focus({preventScroll: true});
    }
  };
  const retry = document.getElementById('retry');
  retry.addEventListener('click', () => location.reload());

  // Something the game plays on without (a pack, one of the page's
  // optional scripts): one line on the page, in the page's language
  // (texts.js).
  const fault = document.getElementById('fault');
  loading.sayMissing = (key, ...args) => {
    const texts = window.doromokaTexts;
    const line = texts ? texts.text(key, ...args) : key;
    if (!loading.missing.includes(line)) {
      loading.missing.push(line);
    }
    if (fault) {
      fault.textContent = loading.missing.join(' · ');
      fault.hidden = false;
    }
  };

  // The language the player asks for, as a locale name: the address's
  // ?lang=, else the one an earlier visit asked for (settings.js), else the
  // browser's ("en-GB" as "en_GB"); null for none. The game keeps Japanese
  // where it has no translation.
  const query = new URLSearchParams(location.search);
  const remembered = window.doromokaSettings && doromokaSettings.values.lang;
  loading.wantedLanguage = query.has('lang') ? query.get('lang')
    : (remembered || navigator.language) ? (remembered || navigator.language).replace('-', '_') : null;
  // Fetching starts at once, while the program itself is still on its way
  // (doromoka.js puts the files into the game's file system).
  loading.files = loading.fetchFiles(loading.wantedLanguage || '');
  loading.files.catch(() => {});  // doromoka.js reports a failure

  // A page script that does not load or parse. Without the program
  // (doromoka.js) there is no game: that is said in place of it, before the
  // game has started. Without any other script the game plays on, and one
  // line says what is missing.
  const ESSENTIAL = /(^|\/)doromoka\.js$/;
  window.addEventListener('error', (event) => {
    const script = event.target instanceof HTMLScriptElement;
    if (!script && event.target !== window) {
      return;  // a picture or a link of the page's own
    }
    const source = (script ? event.target.getAttribute('src') || '' : event.filename || '').replace(/^.*\//, '');
    if (source !== '' && !ESSENTIAL.test(source)) {
      console.warn(`doromoka: ${source} ${script ? 'did not load' : `stopped: ${event.message}`}`);
      loading.sayMissing('missingScript', source);
    } else if (!loading.finished) {
      loading.fail('script', script ? `${source} did not load` : event.message);
    }
  }, true);
})();
