// A doromoka-board started for a browser test: a free port on 127.0.0.1
// (the board picks it and names it), the database and the page's files
// given, one verifier, and bounded waits for its start and its end.
import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {after, before} from 'node:test';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {launch} from '../web/harness.mjs';

export async function startBoard(program, database, web) {
  const board = spawn(program, ['--listen', '127.0.0.1:0', '--database', database, '--web', web,
                                '--verifiers', '1'],
                      {stdio: ['ignore', 'ignore', 'pipe']});
  let said = '';
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`the board did not start: ${said}`)), 60000);
    board.stderr.on('data', (chunk) => {
      said += chunk;
      const found = /listening on http:\/\/127\.0\.0\.1:(\d+)\//.exec(said);
      if (found) {
        clearTimeout(timer);
        resolve(Number(found[1]));
      }
    });
    board.on('exit', () => reject(new Error(`the board ended: ${said}`)));
  });
  return {process: board, url: `http://127.0.0.1:${port}/`};
}

// SIGTERM, and the board's graceful end (SIGKILL after 60 s).
export async function stopBoard(board) {
  if (board.exitCode !== null || board.signalCode !== null) return;
  const ended = new Promise((resolve) => board.on('exit', resolve));
  board.kill('SIGTERM');
  const timer = setTimeout(() => board.kill('SIGKILL'), 60000);
  await ended;
  clearTimeout(timer);
}

// For a test file whose tests use the web build served by a board: a board
// (`program`) on a database of its own serving `web`, and a headless
// browser, made before its tests and removed after them. Returns where
// they are found then.
export function boardSuite(program, web) {
  const suite = {board: null, chromium: null};
  const folder = mkdtempSync(join(tmpdir(), 'doromoka-page-board-'));
  before(async () => {
    suite.board = await startBoard(program, join(folder, 'board.sqlite'), web);
    suite.chromium = await launch();
  });
  after(async () => {
    if (suite.chromium) await suite.chromium.close();
    if (suite.board) await stopBoard(suite.board.process);
    rmSync(folder, {recursive: true, force: true});
  });
  return suite;
}
