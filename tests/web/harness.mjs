// What the browser tests share: a static server for the page on 127.0.0.1
// and Debian's chromium, headless, driven by puppeteer-core.
import {createServer} from 'node:http';
import {after, before} from 'node:test';
import {mkdtempSync, readFileSync, rmSync, statSync} from 'node:fs';
import {execFileSync} from 'node:child_process';
import {tmpdir} from 'node:os';
import {extname, join, normalize, resolve} from 'node:path';
import puppeteer from 'puppeteer-core';

// Chromium's network profiles (Slow 4G, ...), for bench/web.
export {PredefinedNetworkConditions} from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.png': 'image/png', '.mp3': 'audio/mpeg', '.ttf': 'font/ttf',
  '.css': 'text/css', '.webmanifest': 'application/manifest+json',
};

// The page's folder and the desktop's runner: the first two arguments.
export const pageDir = resolve(process.argv[2] || 'build/web');
export const desktopSim = resolve(process.argv[3] || 'build/debug/doromoka-sim');
// The repository, where the desktop's runner finds File/.
export const sourceRoot = resolve(new URL('../..', import.meta.url).pathname);

// Runs the desktop's runner from the repository with `args`.
export function runDesktopSim(args) {
  return execFileSync(desktopSim, args, {cwd: sourceRoot, env: {...process.env, SDL_AUDIODRIVER: 'dummy'},
                                         maxBuffer: 256 << 20}).toString();
}

// Serves `root` on 127.0.0.1 (a free port). Files named in `hidden` are
// left out of the pack's index, as if the pack had been made without them.
// `requests` counts the requests for each path.
export async function serve(root = pageDir, hidden = []) {
  const requests = new Map();
  try {
    statSync(join(root, 'index.html'));
  } catch {
    throw new Error(`no web build in ${root} (run make web)`);
  }
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const relative = normalize(path === '/' ? '/index.html' : path).replace(/^\/+/, '');
    requests.set(relative, (requests.get(relative) || 0) + 1);
    const file = join(root, relative);
    let ok = !relative.startsWith('..');
    try {
      ok = ok && statSync(file).isFile();
    } catch {
      ok = false;
    }
    if (!ok) {
      response.writeHead(404).end();
      return;
    }
    let body = readFileSync(file);
    if (relative === 'files.json' && hidden.length > 0) {
      const index = JSON.parse(body);
      index.files = index.files.filter((entry) => !hidden.includes(entry[0]));
      body = JSON.stringify(index);
    }
    response.writeHead(200, {'Content-Type': TYPES[extname(file)] || 'application/octet-stream'});
    response.end(body);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    // Closes the open connections too: afterwards the page has no network.
    close: () => {
      server.close();
      server.closeAllConnections();
    },
  };
}

// Debian's chromium, headless, with a profile of its own that is removed
// afterwards. Nothing reaches the network but the page's server.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'doromoka-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run',
           '--disable-dev-shm-usage', '--autoplay-policy=user-gesture-required',
           `--user-data-dir=${profile}`],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

// Opens the page (with `query`) and collects what it says in the console.
// `language`: the browser's language, as the page reads it; the page
// follows it, so by default Japanese, as the desktop's runner it is compared
// with. `page`: a page already made (with scripts of its own set to run
// first), else a new one.
export async function open(browser, url, query = '', language = 'ja', page = null, viewport = null) {
  page = page || await browser.newPage();
  await page.evaluateOnNewDocument((tag) => {
    Object.defineProperty(navigator, 'language', {get: () => tag});
  }, language);
  const console = [];
  page.on('console', (message) => console.push(message.text()));
  page.on('pageerror', (error) => console.push('page error: ' + error.message));
  await page.setViewport(viewport || {width: 800, height: 600});
  await page.goto(url + query, {waitUntil: 'load'});
  return {page, console};
}

// A phone held upright (390 x 844 CSS pixels) or on its side, with touch.
export const PORTRAIT = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
export const LANDSCAPE = {...PORTRAIT, width: 844, height: 390, isLandscape: true};

// Opens the page (with `query`) on a phone's screen, `viewport` PORTRAIT or
// LANDSCAPE, as open() does otherwise.
export function openPhone(browser, url, query = '', viewport = PORTRAIT) {
  return open(browser, url, query, 'ja', null, viewport);
}

// Compares the canvas with the picture in the PNG file `png`, pixel by
// pixel (red, green and blue), leaving out the rectangles in `skip`
// ([x, y, width, height]). Returns how many pixels differ outside them and
// inside them, and the box around those outside ([x0, y0, x1, y1] or null).
export async function compareCanvas(page, png, skip = []) {
  const data = readFileSync(png).toString('base64');
  return page.evaluate(async (base64, rects) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                           {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const scratch = document.createElement('canvas');
    scratch.width = 640;
    scratch.height = 480;
    const context = scratch.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const expected = context.getImageData(0, 0, 640, 480).data;
    const shown = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    const skipped = (x, y) => rects.some(([rx, ry, rw, rh]) => x >= rx && x < rx + rw && y >= ry && y < ry + rh);
    let outside = 0;
    let inside = 0;
    let box = null;
    for (let y = 0; y < 480; ++y) {
      for (let x = 0; x < 640; ++x) {
        const i = 4 * (y * 640 + x);
        if (shown[i] === expected[i] && shown[i + 1] === expected[i + 1] && shown[i + 2] === expected[i + 2]) {
          continue;
        }
        if (skipped(x, y)) {
          inside += 1;
          continue;
        }
        outside += 1;
        box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)]
                  : [x, y, x, y];
      }
    }
    return {outside, inside, box, width: bitmap.width, height: bitmap.height};
  }, data, skip);
}

// Holds `code` (a KeyboardEvent.code such as 'KeyZ') for `ms` milliseconds:
// the game reads the keys once a frame, so a press must outlast one.
export async function hold(page, code, ms = 120) {
  await page.keyboard.down(code);
  await new Promise((done) => setTimeout(done, ms));
  await page.keyboard.up(code);
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Presses Z to go on to `scene` (the title to 'Opening', the opening to
// 'Game'). A pass goes by first, so that the game has seen the last Z let
// go: else two quick presses are one on a busy machine.
export async function goOnTo(page, scene) {
  const from = await page.evaluate(() => doromoka.pass);
  await until(page, (pass) => doromoka.pass > pass + 2, 10000, from);
  await hold(page, 'KeyZ');
  await until(page, (wanted) => doromoka.scene === wanted, 10000, scene);
}

// Waits until `predicate` (run in the page) holds, or fails after `ms`.
export async function until(page, predicate, ms = 20000, arg) {
  await page.waitForFunction(predicate, {timeout: ms, polling: 50}, arg);
}

// For a test file whose tests all use the page: registers the making of a
// server for it, a headless browser and a scratch folder before its tests,
// and their removal after them. Returns where they are found then.
export function browserSuite() {
  const suite = {server: null, chromium: null, work: null};
  before(async () => {
    suite.server = await serve();
    suite.chromium = await launch();
    suite.work = mkdtempSync(join(tmpdir(), 'doromoka-web-'));
  });
  after(async () => {
    await suite.chromium.close();
    suite.server.close();
    rmSync(suite.work, {recursive: true, force: true});
  });
  return suite;
}
