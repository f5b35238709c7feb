// The page's kept runs: the ten best rounds played on this page, kept in the
// browser's storage with the recordings that made them, shown in a table
// in the page's menu with a button to watch each (the page's real-time
// scripted play), and a notice when a round enters the table. Storage that
// is full, disabled or corrupt costs one console line and nothing else.
// Loaded after doromoka.js: the program tells it of each round the player
// ends through Module.doromoka.roundEnded (kit/web/page_bridge.cpp).
'use strict';

(function () {
  const STORAGE_KEY = 'doromoka.keptRuns';
  const COUNT = 10;
  const NOTICE_MS = 5000;
  const page = window.doromoka;
  if (!page) {
    return;
  }
  const query = new URLSearchParams(location.search);
  const texts = window.doromokaTexts;
  const text = (key, ...args) => texts.text(key, ...args);
  const english = () => texts.language !== 'ja';

  // One line in the console for the page's whole life, whatever goes wrong.
  let warned = false;
  const warn = (line) => {
    if (!warned) {
      warned = true;
      console.warn('doromoka: ' + line);
    }
  };

  const isRun = (run) => run !== null && typeof run === 'object' && Number.isInteger(run.yen) &&
      typeof run.good === 'boolean' && typeof run.date === 'string' && Number.isInteger(run.pass) &&
      run.pass > 0 && Number.isInteger(run.seed) && run.seed >= 0 && run.seed <= 0xFFFFFFFF &&
      typeof run.keys === 'string';

  // The kept runs, best first; none when storage cannot be read or holds
  // something else (kept aside under another key where it can be).
  function load() {
    let text = null;
    try {
      text = localStorage.getItem(STORAGE_KEY);
    } catch (error) {
      warn(`the best runs cannot be kept here (${error.message})`);
      return [];
    }
    if (text === null) {
      return [];
    }
    try {
      const runs = JSON.parse(text);
      if (Array.isArray(runs) && runs.length <= COUNT && runs.every(isRun)) {
        return runs;
      }
    } catch {
      // set aside below
    }
    warn('the kept runs in this browser were unreadable; they are set aside');
    try {
      localStorage.setItem(STORAGE_KEY + '.corrupt', text);
      localStorage.removeItem(STORAGE_KEY);
    } catch {
      // said once already
    }
    return [];
  }

  function save(runs) {
    try {
      localStorage.setItem(STORAGE_KEY, JSON.stringify(runs));
      return true;
    } catch (error) {
      warn(`the best runs cannot be kept here (${error.message})`);
      return false;
    }
  }

  // --- the table, in the menu, and the notice over the foot of the picture ---
  const panel = document.getElementById('kept-runs');
  const heading = document.createElement('h2');
  const table = document.createElement('table');
  panel.append(heading, table);
  const notice = document.createElement('div');
  notice.id = 'kept-notice';
  notice.hidden = true;
  document.getElementById('stage').append(notice);

  // The address of a run's real-time scripted play.
  function watchAddress(run) {
    const watch = new URLSearchParams({keys: run.keys, pass: String(run.pass), seed: String(run.seed),
                                       realtime: '1'});
    if (query.has('lang')) {
      watch.set('lang', query.get('lang'));
    }
    return '?' + watch.toString();
  }

  function show(runs) {
    heading.textContent = text('runsHeading');
    table.replaceChildren();
    if (runs.length === 0) {
      const row = table.insertRow();
      row.insertCell().textContent = text('noRuns');
    }
    runs.forEach((run, i) => {
      const row = table.insertRow();
      row.insertCell().textContent = String(i + 1);
      const yen = row.insertCell();
      yen.className = 'yen';
      yen.textContent = text('yen', run.yen);
      row.insertCell().textContent = text(run.good ? 'good' : 'bad');
      row.insertCell().textContent = new Date(run.date).toLocaleString(english() ? 'en-GB' : 'ja-JP');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = text('watch');
      // Watching leaves the page's round: the menu asks first if one is in play.
      button.addEventListener('click', () => window.doromokaMenu.leave(watchAddress(run)));
      row.insertCell().append(button);
    });
    page.keptRuns = runs;
  }

  let noticeTimer = null;
  function announce(text) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => {
      notice.hidden = true;
    }, NOTICE_MS);
  }

  // A round the player played to its end: kept when it ranks among the ten
  // (more yen first; a tie goes to the run kept first), and told to the rest
  // of the page (the score board's offer to send it) as a 'doromoka-round'
  // event. `first`: no round ended before it since the page opened, so its
  // recording's first round is this one.
  let roundsEnded = 0;
  page.roundEnded = (yen, good, pass, seed, keys) => {
    const first = roundsEnded === 0;
    roundsEnded += 1;
    try {
      keep(yen, good, pass, seed, keys);
    } finally {
      window.dispatchEvent(new CustomEvent('doromoka-round', {detail: {yen, good, pass, seed, keys, first}}));
    }
  };

  function keep(yen, good, pass, seed, keys) {
    const runs = load();
    let rank = runs.findIndex((run) => run.yen < yen);
    if (rank < 0) {
      rank = runs.length;
    }
    page.lastRank = rank < COUNT ? rank + 1 : 0;
    if (rank >= COUNT) {
      return;
    }
    runs.splice(rank, 0, {yen, good, date: new Date().toISOString(), pass, seed, keys});
    runs.length = Math.min(runs.length, COUNT);
    if (save(runs)) {
      show(runs);
      announce(rank === 0 ? text('newBest') : text('rank', rank + 1));
    }
  }

  show(load());
  window.addEventListener('doromoka-texts', () => show(page.keptRuns));
})();
