// The score board in the page's menu, when doromoka-board serves the page:
// the ten best runs, today's board, a button that plays today's seed, and
// after a round played to its end an offer to send it with a name
// (remembered in the browser), all in the page's language (texts.js, the
// board's refusals too). A page served by any other server finds no board
// API and shows nothing.
(() => {
  'use strict';
  const panel = document.getElementById('board');
  if (!panel) return;
  const tables = document.createElement('div');
  const texts = window.doromokaTexts;
  const text = (key, ...args) => texts.text(key, ...args);
  const menu = window.doromokaMenu;

  async function getJson(path) {
    const response = await fetch(path, {cache: 'no-store'});
    const type = response.headers.get('Content-Type') || '';
    if (!response.ok || !type.startsWith('application/json')) throw new Error(`no board at ${path}`);
    return response.json();
  }

  // Names are the players' own text: always set as text, never as markup.
  function table(title, scores) {
    const section = document.createElement('section');
    const heading = document.createElement('h2');
    heading.textContent = title;
    const list = document.createElement('ol');
    for (const entry of scores) {
      const item = document.createElement('li');
      const name = document.createElement('span');
      name.className = 'name';
      name.textContent = entry.name;
      const yen = document.createElement('span');
      yen.className = 'yen';
      yen.textContent = text('yen', entry.yen);
      item.value = entry.rank;
      item.append(name, yen);
      list.append(item);
    }
    if (scores.length === 0) {
      const none = document.createElement('p');
      none.textContent = '—';
      section.append(heading, none);
    } else {
      section.append(heading, list);
    }
    return section;
  }

  let shownScores = null;
  function showTables() {
    const [daily, best, today] = shownScores;
    const play = document.createElement('button');
    play.type = 'button';
    play.id = 'daily';
    play.textContent = text('daily', daily.day);
    play.addEventListener('click', () => {
      const url = new URL(location.href);
      url.search = '';
      url.searchParams.set('seed', String(daily.seed));
      // Leaving a round in play asks first.
      if (menu) {
        menu.leave(url.href);
      } else {
        location.assign(url.href);
      }
    });
    tables.replaceChildren(play, table(text('topTen'), best.scores), table(text('today', daily.day), today.scores));
  }

  async function show() {
    try {
      const daily = await getJson('api/daily');
      const [best, today] = await Promise.all([
        getJson('api/scores?limit=10'),
        getJson(`api/scores?limit=10&day=${encodeURIComponent(daily.day)}`),
      ]);
      shownScores = [daily, best, today];
      showTables();
      panel.hidden = false;
      served = true;
    } catch {
      if (!served) panel.hidden = true;
    }
  }

  // --- sending a round: the recording as --record writes it, and a name ---
  const NAME_KEY = 'doromoka.boardName';
  let served = false;
  let recording = null;  // the keys of the round on offer
  let form;
  let nameField;
  let sendButton;
  let answer;

  function sendForm() {
    form = document.createElement('form');
    form.id = 'board-send';
    form.hidden = true;
    const label = document.createElement('label');
    const caption = document.createElement('span');
    caption.dataset.text = 'sendRound';
    nameField = document.createElement('input');
    nameField.id = 'board-name';
    nameField.name = 'name';
    nameField.autocomplete = 'nickname';
    nameField.dataset.placeholder = 'name';
    nameField.maxLength = 64;  // the board takes 16 characters; it says so past that
    nameField.value = rememberedName();
    label.append(caption, nameField);
    sendButton = document.createElement('button');
    sendButton.type = 'submit';
    sendButton.id = 'board-send-button';
    sendButton.dataset.text = 'send';
    answer = document.createElement('p');
    answer.id = 'board-answer';
    answer.setAttribute('role', 'status');
    form.append(label, sendButton, answer);
    // Typing a name is not playing: the game and the page's shortcuts do
    // not see these keys.
    for (const type of ['keydown', 'keyup', 'keypress']) {
      form.addEventListener(type, (event) => event.stopPropagation());
    }
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      send();
    });
    return form;
  }

  function rememberedName() {
    try {
      return localStorage.getItem(NAME_KEY) || '';
    } catch {
      return '';
    }
  }

  function rememberName(name) {
    try {
      localStorage.setItem(NAME_KEY, name);
    } catch {
      // a browser that keeps nothing asks again next time
    }
  }

  // The board's answer or refusal, as one line of text.
  function say(line) {
    answer.textContent = line;
  }

  async function send() {
    if (recording === null) return;
    const name = nameField.value.trim();
    if (name === '') {
      say(text('enterName'));
      return;
    }
    rememberName(name);
    sendButton.disabled = true;
    say(text('sending'));
    try {
      const response = await fetch('api/runs', {
        method: 'POST', headers: {'Content-Type': 'application/json'},
        body: JSON.stringify({name, keys: recording}), cache: 'no-store',
      });
      let body = null;
      try {
        body = await response.json();
      } catch {
        // said below as a refusal without a reason
      }
      if ((response.status === 201 || response.status === 200) && body && Number.isInteger(body.rank)) {
        say(text(response.status === 200 ? 'sentAgain' : 'sent', body.rank, body.yen));
        recording = null;
        await show();
        return;
      }
      const reason = texts.refusal(body && typeof body.error === 'string' ? body.error : '');
      const later = response.headers.get('Retry-After');
      say(text('notSent', response.status, reason) + (/^\d{1,6}$/.test(later || '') ? text('retryIn', later) : ''));
    } catch {
      say(text('unreachable'));
    } finally {
      sendButton.disabled = recording === null;
    }
  }

  window.addEventListener('doromoka-round', (event) => {
    if (!served) return;
    form.hidden = false;
    if (event.detail.first) {
      recording = event.detail.keys;
      sendButton.disabled = false;
      nameField.disabled = false;
      say(text('roundYen', event.detail.yen));
      if (menu) menu.tell();
    } else {
      // The board scores a recording's first round: a later round's
      // recording would earn the first one's yen.
      recording = null;
      sendButton.disabled = true;
      nameField.disabled = true;
      say(text('firstOnly'));
    }
  });

  panel.append(tables, sendForm());
  const showTexts = () => {
    texts.apply(form);
    nameField.placeholder = text('name');
    if (shownScores) showTables();
  };
  showTexts();
  window.addEventListener('doromoka-texts', showTexts);
  show();
})();
