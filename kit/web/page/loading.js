// The page until the game's first picture: fetching the game's files with a
// progress bar, and a message in both languages in place of "Loading…" when
// something keeps the game from starting (files missing or damaged, a bad
// address, a program that does not load). Runs before doromoka.js, which
// finds it as window.doromokaLoading.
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
  };
  window.doromokaLoading = loading;

  class FilesError extends Error {
    constructor(message, damaged) {
      super(message);
      this.damaged = damaged;
    }
  }

  async function fetchOk(path) {
    let response;
    try {
      response = await fetch(path);
    } catch (error) {
      throw new FilesError(`${path}: ${error.message}`, false);
    }
    if (!response.ok) {
      throw new FilesError(`${path}: HTTP ${response.status}`, false);
    }
    return response;
  }

  // The pack's bytes, read as they come so the bar moves; `size` bytes
  // exactly, or the pack is damaged.
  async function readPack(response, path, size) {
    const bytes = new Uint8Array(size);
    let received = 0;
    const reader = response.body.getReader();
    for (;;) {
      const {done, value} = await reader.read();
      if (done) {
        break;
      }
      if (received + value.length > size) {
        reader.cancel().catch(() => {});
        throw new FilesError(`${path} is longer than its index says (${size} bytes)`, true);
      }
      bytes.set(value, received);
      received += value.length;
      loading.progress(received / size);
    }
    if (received !== size) {
      throw new FilesError(`${path} has ${received} of its ${size} bytes`, true);
    }
    return bytes;
  }

  // The game's files as [path, bytes] pairs, from files.pack and its index.
  loading.fetchFiles = async () => {
    const indexResponse = await fetchOk('files.json');
    let index;
    try {
      index = await indexResponse.json();
    } catch (error) {
      throw new FilesError(`files.json: ${error.message}`, true);
    }
    const size = index && index.size;
    const entries = index && index.files;
    if (typeof index.pack !== 'string' || !Number.isSafeInteger(size) || size < 0 || !Array.isArray(entries) ||
        !entries.every((entry) => Array.isArray(entry) && typeof entry[0] === 'string' &&
                                   Number.isSafeInteger(entry[1]) && Number.isSafeInteger(entry[2]) &&
                                   entry[1] >= 0 && entry[2] >= 0 && entry[1] + entry[2] <= size)) {
      throw new FilesError('files.json is not an index of the pack', true);
    }
    const pack = await readPack(await fetchOk(index.pack), index.pack, size);
    // The digest needs a secure page (https or this machine); elsewhere the size alone is checked.
    if (typeof index.sha256 === 'string' && window.crypto && crypto.subtle) {
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', pack));
      const hex = Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
      if (hex !== index.sha256) {
        throw new FilesError(`${index.pack} does not match its index's digest`, true);
      }
    }
    return entries.map((entry) => [entry[0], pack.subarray(entry[1], entry[1] + entry[2])]);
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

  // The first picture is on the canvas.
  loading.done = () => {
    if (!loading.finished) {
      loading.finished = true;
      status.hidden = true;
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
    errorBox.hidden = false;
    status.hidden = true;
  };

  // A page script that does not load or parse, before the game has started.
  window.addEventListener('error', (event) => {
    const script = event.target instanceof HTMLScriptElement;
    if (!loading.finished && (script || event.target === window)) {
      loading.fail('script', script ? `${event.target.getAttribute('src')} did not load` : event.message);
    }
  }, true);
})();
