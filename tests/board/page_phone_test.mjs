// The page as a phone game, served by a real doromoka-board with ten kept
// runs, in headless chromium at a phone's two orientations and a tablet's,
// played by touch: no panel lies over the picture or a control (measured
// from the DOM); the menu holds them, pauses the game and asks before a
// round is left; every point of Z punches and none navigates; the controls
// keep inside the screen's safe area; a watched run says so, goes four
// times as fast and ends with its notice. With DOROMOKA_SHOTS set, the
// pages are saved there as pictures to look at.
//   node page_phone_test.mjs PAGE_DIR DOROMOKA_BOARD
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {LANDSCAPE, PORTRAIT, open, pageDir, until} from '../web/harness.mjs';
import {boardSuite} from './board_process.mjs';

const suite = boardSuite(process.argv[3], pageDir);
const TABLET = {...PORTRAIT, width: 768, height: 1024};
const SCREENS = [['portrait', PORTRAIT], ['landscape', LANDSCAPE], ['tablet', TABLET]];
// A short run to watch: four seconds of the title and the opening.
const RUN_KEYS = '# seed: 3\n60\n2 Z\n100\n2 Z\n76\n';
const RUN_PASSES = 240;

// A page on `screen` with ten kept runs in its storage, at `query`;
// `insets`: the screen's safe-area insets.
async function phone(screen, query, insets = null) {
  const page = await suite.chromium.browser.newPage();
  await page.goto(new URL('files.json', suite.board.url).href);  // the page's origin, for its storage
  await page.evaluate((keys, pass) => {
    const runs = Array.from({length: 10}, (_, i) => ({yen: 5000 - 400 * i, good: i % 2 === 0,
                                                      date: new Date(2026, 0, 1 + i).toISOString(), pass, seed: 3, keys}));
    localStorage.setItem('doromoka.keptRuns', JSON.stringify(runs));
  }, RUN_KEYS, RUN_PASSES);
  const session = await page.createCDPSession();
  if (insets) {
    await session.send('Emulation.setSafeAreaInsetsOverride', {insets});
  }
  const opened = await open(suite.chromium.browser, suite.board.url, query, 'ja', page, screen);
  return {...opened, session};
}

// Fingers through Chromium's touch events; `points` are the fingers down
// after the event.
const touch = (session, type, points) => session.send('Input.dispatchTouchEvent', {
  type, touchPoints: points.map((p) => ({x: p.x, y: p.y, id: p.id || 1}))});
async function tap(session, point) {
  await touch(session, 'touchStart', [point]);
  await touch(session, 'touchEnd', []);
}
const centre = (box) => ({x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2});

// The boxes of the picture, of the controls and of every panel that shows.
const layout = (page) => page.evaluate(() => {
  const box = (element) => {
    const rects = element.getClientRects();
    if (rects.length === 0) return null;
    const r = element.getBoundingClientRect();
    return {id: element.id || element.dataset.key, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
            width: r.width, height: r.height};
  };
  const all = (selector) => [...document.querySelectorAll(selector)].map(box).filter(Boolean);
  return {
    screen: box(document.getElementById('screen')),
    controls: all('#pad .arrow, #punch, #pause-button, #menu-button, #fullscreen, #watch button'),
    panels: all('#menu, #kept-runs, #board, #daily, #board-send, #watch-end, #kept-runs button'),
    size: [innerWidth, innerHeight],
  };
});
const shot = (page, name) => process.env.DOROMOKA_SHOTS &&
  page.screenshot({path: join(process.env.DOROMOKA_SHOTS, `phone-${name}.png`)});
const overlaps = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 &&
  b.top < a.bottom - 0.5;

for (const [name, screen] of SCREENS) {
  test(`${name}: no panel over the picture or a control; the menu holds them and asks before a round is left`,
       async () => {
    const {page, console, session} = await phone(screen, '?seed=7&watch=1');
    await until(page, () => window.doromoka && doromoka.scene === 'Start' && doromoka.presents >= 3 &&
                            doromoka.keptRuns && doromoka.keptRuns.length === 10 &&
                            !document.getElementById('board').hidden && document.getElementById('daily'), 60000);
    const closed = await layout(page);
    await shot(page, name);
    assert.deepEqual(closed.panels, [], 'a panel shows beside the game');
    for (const control of closed.controls) {
      assert.ok(!overlaps(control, closed.screen), `${control.id} covers the picture`);
      assert.ok(control.width >= 44 && control.height >= 44, `${control.id} is ${control.width} x ${control.height}`);
    }
    if (screen.height > screen.width) {
      assert.ok(closed.screen.width >= closed.size[0] - 1, 'the picture spans the width');
    } else {
      assert.ok(closed.screen.height >= closed.size[1] - 1, 'the picture is as tall as the screen');
    }

    // The menu: the game paused under it, its runs and the board, every
    // target a finger's size.
    const button = closed.controls.find((c) => c.id === 'menu-button');
    await tap(session, centre(button));
    await until(page, () => !document.getElementById('menu').hidden && doromoka.paused, 5000);
    const sheet = await page.evaluate(() => ({
      rows: document.querySelectorAll('#kept-runs tr').length,
      small: [...document.querySelectorAll('#menu button, #menu input')].filter((e) => e.getClientRects().length > 0)
        .map((e) => e.getBoundingClientRect()).filter((r) => r.width < 44 || r.height < 44).length,
      texts: document.getElementById('menu').innerText,
    }));
    await shot(page, `${name}-menu`);
    assert.equal(sheet.rows, 10);
    assert.equal(sheet.small, 0, 'a target in the menu is smaller than 44 px');
    assert.doesNotMatch(sheet.texts, /Top ten|Daily|Close/, 'the Japanese page speaks English');
    await tap(session, centre(await page.$eval('#menu-close', (e) => e.getBoundingClientRect().toJSON())));
    await until(page, () => document.getElementById('menu').hidden && !doromoka.paused, 5000);

    // Into the round by taps on Z.
    const punch = closed.controls.find((c) => c.id === 'punch');
    await tap(session, centre(punch));
    await until(page, () => doromoka.scene === 'Opening', 5000);
    await until(page, () => doromoka.pass > 0, 5000);
    await new Promise((resolve) => setTimeout(resolve, 300));
    await tap(session, centre(punch));
    await until(page, () => doromoka.scene === 'Game', 5000);

    // Every point of Z's box punches; none navigates.
    const address = await page.evaluate(() => {
      window.zPresses = 0;
      const press = doromoka.pressKey;
      doromoka.pressKey = (code) => {
        if (code === doromoka.keyCodes.Z) window.zPresses += 1;
        press(code);
      };
      window.punched = false;
      const look = () => {
        window.punched = window.punched || doromoka.state.game.punch[0] === true;
        requestAnimationFrame(look);
      };
      look();
      return location.href;
    });
    let taps = 0;
    for (let i = 0; i <= 8; ++i) {
      for (let j = 0; j <= 8; ++j) {
        const point = {x: punch.left + 0.5 + (punch.width - 1) * i / 8, y: punch.top + 0.5 + (punch.height - 1) * j / 8};
        await tap(session, point);
        taps += 1;
      }
    }
    await until(page, () => window.punched, 5000);
    const after = await page.evaluate(() => ({presses: window.zPresses, href: location.href, scene: doromoka.scene,
                                               paused: doromoka.paused}));
    assert.deepEqual(after, {presses: taps, href: address, scene: 'Game', paused: false});
    // The screen stays on while the round plays, and may sleep once it is paused.
    await until(page, () => doromoka.screenKeptOn === true, 5000);

    // Watching a run or the daily round in the middle of a round asks first.
    await tap(session, centre(button));
    await until(page, () => !document.getElementById('menu').hidden && doromoka.paused, 5000);
    for (const selector of ['#kept-runs button', '#daily']) {
      const target = await page.$eval(selector, (e) => {
        e.scrollIntoView({block: 'center'});
        return e.getBoundingClientRect().toJSON();
      });
      await tap(session, centre(target));
      await until(page, () => !document.getElementById('menu-leave').hidden, 5000)
        .catch(async () => assert.fail(`${selector} at ${JSON.stringify(target)} did not ask: ${
          await page.evaluate((t) => document.elementFromPoint((t.left + t.right) / 2, (t.top + t.bottom) / 2)?.outerHTML.slice(0, 200), target)}`));
      assert.equal(await page.evaluate(() => location.href), address, selector);
      await tap(session, centre(await page.$eval('#menu-leave-no', (e) => e.getBoundingClientRect().toJSON())));
      await until(page, () => document.getElementById('menu-leave').hidden, 5000);
    }
    await tap(session, centre(await page.$eval('#menu-close', (e) => e.getBoundingClientRect().toJSON())));
    await until(page, () => document.getElementById('menu').hidden, 5000);
    assert.equal(await page.evaluate(() => doromoka.paused), true, 'the round stays paused');
    await until(page, () => doromoka.screenKeptOn === false, 5000);
    assert.deepEqual(console.filter((line) => /doromoka:|page error/.test(line)), []);
    await page.close();
  });
}

const INSETS = [['portrait', PORTRAIT, {top: 47, bottom: 34, left: 0, right: 0}],
                ['landscape', LANDSCAPE, {top: 0, bottom: 21, left: 47, right: 47}]];
for (const [name, screen, insets] of INSETS) {
  test(`${name}: the picture and the controls keep inside the safe area`, async () => {
    const {page, session} = await phone(screen, '?seed=7');
    await until(page, () => window.doromoka && doromoka.presents >= 3, 60000);
    const inside = (box, size) => box.left >= insets.left - 0.5 && box.top >= insets.top - 0.5 &&
      box.right <= size[0] - insets.right + 0.5 && box.bottom <= size[1] - insets.bottom + 0.5;
    const before = await layout(page);
    // Without insets something lies where the insets will be.
    assert.ok([before.screen, ...before.controls].some((box) => !inside(box, before.size)), 'nothing moves');
    await session.send('Emulation.setSafeAreaInsetsOverride', {insets});
    await until(page, (left) => parseFloat(getComputedStyle(document.body).paddingLeft) === left, 5000, insets.left);
    const moved = await layout(page);
    for (const box of [moved.screen, ...moved.controls]) {
      assert.ok(inside(box, moved.size), `${box.id} is outside the safe area: ${JSON.stringify(box)}`);
    }
    for (const control of moved.controls) {
      assert.ok(!overlaps(control, moved.screen), `${control.id} covers the picture`);
    }
    await page.close();
  });
}

test('a watched run says so, goes four times as fast, and ends with its notice', async () => {
  const {page, session} = await phone(PORTRAIT, '?menu=runs');
  await until(page, () => window.doromoka && !document.getElementById('menu').hidden &&
                          document.querySelector('#kept-runs button'), 60000);
  const watch = await page.$eval('#kept-runs button', (e) => e.getBoundingClientRect().toJSON());
  await Promise.all([page.waitForNavigation({waitUntil: 'load'}), tap(session, centre(watch))]);
  await until(page, () => window.doromoka && doromoka.pass > 10 && doromoka.watching, 30000);
  const shown = await layout(page);
  assert.deepEqual(shown.controls.filter((c) => ['punch', 'LEFT'].includes(c.id)), [], 'the pad and Z show');
  assert.equal(await page.$eval('#watching', (e) => e.getClientRects().length > 0 && e.textContent), '観戦中');
  await shot(page, 'watching');
  const speed = shown.controls.find((c) => c.id === 'watch-speed');
  await tap(session, centre(speed));
  await until(page, () => doromoka.speed === 4, 5000);
  const from = await page.evaluate(() => [doromoka.pass, performance.now()]);
  await until(page, () => doromoka.pass >= 200 || !document.getElementById('watch-end').hidden, 20000);
  const rate = await page.evaluate((start) => (doromoka.pass - start[0]) / ((performance.now() - start[1]) / 1000), from);
  assert.ok(rate > 90, `${rate} passes a second at four times`);
  await until(page, () => !document.getElementById('watch-end').hidden, 20000);
  assert.equal(await page.evaluate(() => doromoka.shownPass), RUN_PASSES);
  await shot(page, 'watched');
  const list = await page.$eval('#watch-list', (e) => e.getBoundingClientRect().toJSON());
  assert.ok(list.width >= 44 && list.height >= 44);
  assert.ok(await page.$eval('#watch-play', (e) => e.getClientRects().length > 0), 'no way to play');
  await Promise.all([page.waitForNavigation({waitUntil: 'load'}), tap(session, centre(list))]);
  assert.equal(new URL(page.url()).searchParams.get('menu'), 'runs');
  await until(page, () => window.doromoka && !document.getElementById('menu').hidden, 60000);
  await page.close();
});
