"""The game's board sender (through tests/board/send_probe, which sends as
the game sends a finished round) against a real doromoka-board on
127.0.0.1 with a temporary database, and against boards that are down or
never answer: every send ends in the few words the window shows (the rank
and the yen, grouped as the language writes it, or one short reason) and
one line with the same words on standard error, and the program's end
never waits long. Run: send_test.py [unittest arguments], with DOROMOKA_BOARD and
SEND_PROBE naming the programs, from the source folder."""
import json
import os
import re
import socket
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board_server import Board  # noqa: E402

BOARD = os.environ["DOROMOKA_BOARD"]
PROBE = os.environ["SEND_PROBE"]
LOCALE = os.environ["DOROMOKA_LOCALE"]
HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "collect_then_stand.keys")) as f:
    COLLECT = f.read()
COLLECT_YEN = 400  # what the runner's trace shows when its ending begins
# The sender's grace at the end (3 s) and curl's give-up (about 1 s), with
# room for a loaded machine and the sanitizers.
PROMPT_END_SECONDS = 20


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Sending(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="doromoka-send-")
        self.addCleanup(self.folder.cleanup)

    def send(self, url, name, keys, linger=300, language="en"):
        """(seconds taken, the lines said on standard error), and the window's
        words in self.words ("" for none)."""
        path = os.path.join(self.folder.name, "run.keys")
        with open(path, "w") as f:
            f.write(keys)
        start = time.monotonic()
        done = subprocess.run([PROBE, url, name, path, str(linger), LOCALE, language],
                              capture_output=True, text=True, timeout=linger + 120)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.words = done.stdout.rstrip("\n")
        return time.monotonic() - start, done.stderr.splitlines()

    def test_a_round_arrives_with_the_yen_the_board_computes(self):
        board = Board(BOARD, os.path.join(self.folder.name, "board.sqlite"), "--verifiers", "1")
        self.addCleanup(board.stop)
        url = f"http://127.0.0.1:{board.port}/"
        _, said = self.send(url, "  テスター ", COLLECT)
        self.assertEqual(len(said), 1, said)
        found = re.fullmatch(r"On the board at rank (\d+) \(([\d,]+) yen\)", self.words)
        self.assertIsNotNone(found, self.words)
        self.assertEqual(int(found.group(2).replace(",", "")), COLLECT_YEN)
        run = re.fullmatch(rf"doromoka: board: {re.escape(self.words)}: run (\d+) at (\S+), "
                           r"(good|bad) ending", said[0])
        self.assertIsNotNone(run, said[0])
        self.assertEqual(run.group(2), url)
        status, entry = board.json("GET", f"/api/runs/{run.group(1)}")
        self.assertEqual(status, 200)
        self.assertEqual((entry["name"], entry["yen"]), ("テスター", COLLECT_YEN))
        # The same round again is the same entry, said in Japanese as the
        # game speaks by default; a board under a folder with a query in its
        # address still gets /api/runs.
        _, said = self.send(f"http://127.0.0.1:{board.port}?x=1#top", "テスター", COLLECT,
                            language="ja")
        self.assertEqual(self.words, f"もうボードに載っている（{found.group(1)}位、{COLLECT_YEN}円）")
        self.assertRegex(said[0], rf"^doromoka: board: {re.escape(self.words)}: run {run.group(1)} ")

    def test_refusals_and_boards_away_cost_one_line(self):
        board = Board(BOARD, os.path.join(self.folder.name, "board.sqlite"), "--verifiers", "1")
        self.addCleanup(board.stop)
        here = f"http://127.0.0.1:{board.port}"
        cases = [
            ("a recording that never ends a round", here, "x", "# seed: 5\n30 Z\n",
             r"The board refused the run: the recording ends before", r"422 from \S+"),
            ("a name the board refuses", here, "<b>x</b>", COLLECT,
             r"The board refused the run: \S", r"400 from \S+"),
            ("no board at the port (a closed port)", f"http://127.0.0.1:{free_port()}/", "x",
             COLLECT, r"The board could not be reached", r".*(connect|refused).* \(\S+\)"),
            ("a page, not a board", f"{here}/api/daily/", "x", COLLECT,
             r"The board refused the run: ", r"404 from \S+"),
        ]
        for why, url, name, keys, words, detail in cases:
            with self.subTest(why):
                taken, said = self.send(url, name, keys)
                self.assertEqual(len(said), 1, said)
                self.assertRegex(self.words, "^" + words)
                self.assertLessEqual(len(self.words), 120, self.words)
                self.assertRegex(said[0], "^doromoka: board: " + re.escape(self.words) + ": " +
                                 detail + "$")
        status, scores = board.json("GET", "/api/scores")
        self.assertEqual((status, scores["scores"]), (200, []))

    def test_the_end_waits_only_a_short_while_for_a_board_that_never_answers(self):
        # A listening socket that is never read: the connection is made,
        # the request goes out, and no answer ever comes.
        with socket.socket() as hole:
            hole.bind(("127.0.0.1", 0))
            hole.listen(4)
            url = f"http://127.0.0.1:{hole.getsockname()[1]}/"
            taken, said = self.send(url, "x", COLLECT, linger=0)
        self.assertLess(taken, PROMPT_END_SECONDS)
        self.assertEqual(said, [f"doromoka: board: could not send the run to {url}: "
                                "the game closed before the board answered"])
        self.assertEqual(self.words, "", "no window is left to tell")
        print(f"the end gave up a board that never answers after {taken:.1f} s")


if __name__ == "__main__":
    unittest.main()
