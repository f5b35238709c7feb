// The score board beside the game, when doromoka-board serves the page: the
// ten best runs, today's board, and a button that plays today's seed. A page
// served by any other server finds no board API and shows nothing.
(() => {
  'use strict';
  const panel = document.getElementById('board');
  if (!panel) return;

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
      yen.textContent = `${entry.yen}円`;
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

  async function show() {
    try {
      const daily = await getJson('api/daily');
      const [best, today] = await Promise.all([
        getJson('api/scores?limit=10'),
        getJson(`api/scores?limit=10&day=${encodeURIComponent(daily.day)}`),
      ]);
      const play = document.createElement('button');
      play.type = 'button';
      play.id = 'daily';
      play.textContent = `今日の一戦 / Daily ${daily.day}`;
      play.addEventListener('click', () => {
        const url = new URL(location.href);
        url.search = '';
        url.searchParams.set('seed', String(daily.seed));
        location.assign(url.href);
      });
      panel.replaceChildren(table('番付 / Top ten', best.scores),
                            table(`今日 / Today ${daily.day}`, today.scores), play);
      panel.hidden = false;
    } catch {
      panel.hidden = true;
    }
  }

  show();
})();
