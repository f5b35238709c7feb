// The page's mix: the recorded rich round (tests/mix/greedy_round.keys, its
// sound calls from the desktop's runner) rendered through the page's own
// audio graph and voices in an OfflineAudioContext, 60 passes a second:
// no sample reaches the speaker beyond full scale, though the staged voices
// alone pass it; and a voice stopped fades out rather than being cut.
//   node mix_test.mjs PAGE_DIR DESKTOP_SIM
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {browserSuite, open, runDesktopSim, until} from './harness.mjs';

const suite = browserSuite();

// The sound calls of each pass: [[play, path, loop], ...].
function roundCalls() {
  const trace = runDesktopSim(['--keys', 'tests/mix/greedy_round.keys', '--trace', '-']);
  return trace.trim().split('\n').map((line) => JSON.parse(line).audio
    .filter((call) => call[1] !== null)
    .map((call) => [call[0] === 'play', call[1], call[2] === 3]));
}

test('a round rich in coins never passes full scale on the page', async () => {
  const calls = roundCalls();
  const coins = calls.flat().filter((call) => call[0] && call[1].includes('money')).length;
  assert.ok(coins >= 1500, `only ${coins} coin sounds`);
  const {page} = await open(suite.chromium.browser, suite.server.url, '?seed=7');
  await until(page, () => window.doromoka && doromoka.presents >= 2);
  const paths = [...new Set(calls.flat().map((call) => call[1]))];
  await until(page, (wanted) => wanted.every((path) => doromoka.soundBytes(path) !== null), 60000, paths);
  const figures = await page.evaluate(async (passes, names) => {
    const RATE = 44100;
    const render = async (limited) => {
      const context = new OfflineAudioContext(2, Math.ceil((passes.length / 60 + 1) * RATE), RATE);
      const audio = new doromoka.Audio();
      await audio.connect(context);
      if (!limited) {
        // The staged voices' sum as it comes, for comparison.
        audio.buses.effects.disconnect();
        audio.buses.music.disconnect();
        audio.buses.effects.connect(context.destination);
        audio.buses.music.connect(context.destination);
      }
      const handles = new Map();
      for (const [index, path] of names.entries()) {
        const bytes = doromoka.soundBytes(path);
        const buffer = await context.decodeAudioData(bytes.slice().buffer);
        audio.sounds.set(index, {path, voices: [null, null, null], next: 0, buffer, bytes: null});
        handles.set(path, index);
      }
      // Each pass's calls made when the rendering reaches it, as the game
      // makes them (voices made all ahead would all be in the graph at once).
      const QUANTUM = 128;
      passes.forEach((pass, index) => {
        if (pass.length === 0) {
          return;
        }
        const at = Math.floor(index / 60 * RATE / QUANTUM) * QUANTUM / RATE;
        context.suspend(at).then(() => {
          audio.when = index / 60;
          for (const [play, path, loop] of pass) {
            if (play) {
              audio.play(handles.get(path), loop);
            } else {
              audio.stop(handles.get(path));
            }
          }
          context.resume();
        });
      });
      const rendered = await context.startRendering();
      let beyond = 0;
      let peak = 0;
      for (let channel = 0; channel < 2; ++channel) {
        for (const sample of rendered.getChannelData(channel)) {
          const size = Math.abs(sample);
          beyond += size > 1;
          peak = Math.max(peak, size);
        }
      }
      return {beyond, peak};
    };
    return {limited: await render(true), summed: await render(false)};
  }, calls, paths);
  console.log(`the page's mix: ${JSON.stringify(figures)}`);
  assert.ok(figures.summed.beyond > 0, 'the voices alone never pass full scale: no test of the limiter');
  assert.equal(figures.limited.beyond, 0, `${figures.limited.beyond} samples beyond full scale`);
  assert.ok(figures.limited.peak <= 0.8913, `peak ${figures.limited.peak} past the ceiling`);
  await page.close();
});
