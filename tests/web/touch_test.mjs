// The page on a phone, played by touch: the controls beside or below the
// picture and never over it, taps through the title and the opening, a
// thumb on the pad walking while another finger punches, and a page that
// neither scrolls nor zooms. With DOROMOKA_SHOTS set, the portrait and
// landscape pages are saved there as pictures to look at.
//   node touch_test.mjs PAGE_DIR DESKTOP_SIM
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {LANDSCAPE, PORTRAIT, browserSuite, openPhone, sleep, until} from './harness.mjs';

const suite = browserSuite();

// The boxes (CSS pixels) of the picture and of every control.
const layout = (page) => page.evaluate(() => {
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return {key: element.dataset.key || element.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
            width: r.width, height: r.height};
  };
  return {
    screen: box(document.getElementById('screen')),
    controls: [...document.querySelectorAll('[data-key]'), document.getElementById('fullscreen')].map(box),
    touch: document.documentElement.classList.contains('touch'),
    viewport: [innerWidth, innerHeight],
  };
});
const overlaps = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
const centre = (box) => ({x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2});

// Fingers on the screen through Chromium's own touch events, each point
// {x, y, id}: for touchStart and touchMove the fingers down after the event;
// for touchEnd the fingers that lift (none: every finger).
// One DevTools session per page: Chromium follows the fingers per session.
const sessions = new WeakMap();
async function touch(page, type, points) {
  if (!sessions.has(page)) {
    sessions.set(page, await page.createCDPSession());
  }
  await sessions.get(page).send('Input.dispatchTouchEvent',
                                {type, touchPoints: points.map((p) => ({x: p.x, y: p.y, id: p.id}))});
}
const tap = async (page, point) => {
  await touch(page, 'touchStart', [{...point, id: 1}]);
  await touch(page, 'touchEnd', []);
};

for (const [name, viewport] of [['portrait', PORTRAIT], ['landscape', LANDSCAPE]]) {
  test(`${name}: the controls are large enough and none covers the picture`, async () => {
    const {page, console} = await openPhone(suite.chromium.browser, suite.server.url, '?seed=7', viewport);
    await until(page, () => window.doromoka && doromoka.presents >= 3);
    const {screen, controls, touch: touchShown, viewport: size} = await layout(page);
    assert.ok(touchShown, 'a phone shows the touch controls from the start');
    assert.deepEqual(controls.map((c) => c.key).sort(),
                     ['DOWN', 'DOWN LEFT', 'DOWN RIGHT', 'LEFT', 'PAUSE', 'RIGHT', 'UP', 'UP LEFT', 'UP RIGHT', 'Z',
                      'fullscreen'].sort());
    for (const control of controls) {
      if (control.key !== 'fullscreen') {
        assert.ok(control.width >= 48 && control.height >= 48, `${control.key} is ${control.width} x ${control.height}`);
      }
      assert.ok(!overlaps(control, screen), `${control.key} covers the picture: ${JSON.stringify(control)}`);
      assert.ok(control.left >= 0 && control.top >= 0 && control.right <= size[0] && control.bottom <= size[1],
                `${control.key} is off the screen: ${JSON.stringify(control)}`);
    }
    // The picture keeps 4:3, as large as the controls leave room for.
    assert.ok(Math.abs(screen.width / screen.height - 4 / 3) < 0.01, `the picture is ${screen.width} x ${screen.height}`);
    const pad = controls.find((c) => c.key === 'LEFT');
    const punch = controls.find((c) => c.key === 'Z');
    if (name === 'portrait') {
      assert.equal(screen.top, 0, 'the picture sits at the top');
      assert.ok(screen.width >= size[0] - 1, 'the picture spans the width');
      assert.ok(pad.top >= screen.bottom && punch.top >= screen.bottom, 'the controls sit below the picture');
      assert.ok(pad.right < punch.left, 'the pad is left of the punch button');
    } else {
      assert.ok(pad.right <= screen.left && punch.left >= screen.right, 'the controls sit at the sides');
    }
    if (process.env.DOROMOKA_SHOTS) {
      await page.screenshot({path: join(process.env.DOROMOKA_SHOTS, `phone-${name}.png`)});
    }
    assert.deepEqual(console.filter((line) => /doromoka:|error/i.test(line)), []);
    await page.close();
  });
}

test('taps go through the title and the opening; a thumb walks while another finger punches', async () => {
  const {page, console} = await openPhone(suite.chromium.browser, suite.server.url, '?seed=7&watch=1');
  await until(page, () => window.doromoka && doromoka.scene === 'Start' && doromoka.pass > 5);
  const {screen, controls} = await layout(page);
  const at = (key) => centre(controls.find((c) => c.key === key));
  // A tap on the picture goes on from the title, as Z does.
  await tap(page, centre(screen));
  await until(page, () => doromoka.scene === 'Opening', 5000);
  const opened = await page.evaluate(() => doromoka.pass);
  await until(page, (from) => doromoka.pass > from + 20, 5000, opened);
  assert.equal(await page.evaluate(() => doromoka.scene), 'Opening', 'one tap went on twice');
  await tap(page, at('Z'));
  await until(page, () => doromoka.scene === 'Game', 5000);

  // A thumb on the pad's right part walks the hero right.
  const hero = () => page.evaluate(() => doromoka.state.game.hero);
  const start = await hero();
  const right = at('RIGHT');
  await touch(page, 'touchStart', [{...right, id: 1}]);
  await until(page, (x) => doromoka.state.game.hero[0] > x + 30, 10000, start[0]);
  // Sliding to the lower right part without lifting walks down and right.
  const downRight = at('DOWN RIGHT');
  await touch(page, 'touchMove', [{...downRight, id: 1}]);
  const slid = await hero();
  await until(page, (from) => doromoka.state.game.hero[0] > from[0] + 10 && doromoka.state.game.hero[1] > from[1] + 10,
              10000, slid);
  await touch(page, 'touchMove', [{...right, id: 1}]);
  // A second finger on Z punches while the first still walks.
  await touch(page, 'touchStart', [{...right, id: 1}, {...at('Z'), id: 2}]);
  await until(page, () => doromoka.state.game.punch[0] === true, 5000);
  // Z's finger lifts (a touchEnd names the fingers that lift): Z is let go,
  // and the pad's finger still walks.
  await page.evaluate(() => {
    window.lifted = [];
    for (const id of ['pad', 'punch']) {
      document.getElementById(id).addEventListener('pointerup', () => window.lifted.push(id));
    }
  });
  await touch(page, 'touchEnd', [{...at('Z'), id: 2}]);
  await until(page, () => !document.getElementById('punch').classList.contains('on'), 2000);
  assert.deepEqual(await page.evaluate(() => [window.lifted, document.querySelector('#pad [data-key="RIGHT"]')
    .classList.contains('on')]), [['punch'], true], 'the wrong finger lifted');
  const walking = await hero();
  await until(page, (from) => doromoka.state.game.hero[0] > from + 30, 10000, walking[0]);
  // Both fingers up: no control holds a key any more (a passer-by's bump
  // may still move the hero, so his place tells nothing).
  await touch(page, 'touchEnd', []);
  await until(page, () => document.querySelectorAll('#pad .on, #punch.on').length === 0, 2000);

  // A swipe over the picture and a long press neither scroll nor zoom the page.
  const middle = centre(screen);
  await touch(page, 'touchStart', [{...middle, id: 3}]);
  for (let step = 1; step <= 10; ++step) {
    await touch(page, 'touchMove', [{x: middle.x, y: middle.y - 25 * step, id: 3}]);
  }
  await touch(page, 'touchEnd', []);
  await touch(page, 'touchStart', [{...at('UP'), id: 4}]);
  await sleep(900);
  await touch(page, 'touchEnd', []);
  const view = await page.evaluate(() => ({scrollX, scrollY, scale: visualViewport.scale,
                                           selected: String(getSelection())}));
  assert.deepEqual(view, {scrollX: 0, scrollY: 0, scale: 1, selected: ''});
  assert.deepEqual(console.filter((line) => /doromoka:|error/i.test(line)), []);
  await page.close();
});

test('the pause button pauses, the pause screen names the touch controls, and a tap resumes', async () => {
  const {page} = await openPhone(suite.chromium.browser, suite.server.url, '?seed=7');
  await until(page, () => window.doromoka && doromoka.pass > 10);
  const {controls} = await layout(page);
  await tap(page, centre(controls.find((c) => c.key === 'PAUSE')));
  await until(page, () => doromoka.paused, 5000);
  const shown = await page.evaluate(() => [...document.querySelectorAll('#pause p')]
    .filter((p) => p.offsetParent !== null).map((p) => p.innerText).join('\n'));
  // In the page's language (Japanese here) alone.
  assert.match(shown, /画面の十字パッド: 歩く/);
  assert.doesNotMatch(shown, /On-screen pad/);
  await tap(page, {x: 100, y: 100});
  await until(page, () => !doromoka.paused, 5000);
  await page.close();
});
