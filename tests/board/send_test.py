"""The game's board sender (through tests/board/send_probe, which sends as
the game sends a finished round) against a real doromoka-board on
127.0.0.1 with a temporary database, and against boards that are down or
never answer: every send ends in one line, and the program's end never
waits long. Run: send_test.py [unittest arguments], with DOROMOKA_BOARD and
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

    def send(self, url, name, keys, linger=300):
        """(seconds taken, the lines said on standard error)."""
        path = os.path.join(self.folder.name, "run.keys")
        with open(path, "w") as f:
            f.write(keys)
        start = time.monotonic()
        done = subprocess.run([PROBE, url, name, path, str(linger)], capture_output=True,
                              text=True, timeout=linger + 120)
        self.assertEqual(done.returncode, 0, done.stderr)
        return time.monotonic() - start, done.stderr.splitlines()

    def test_a_round_arrives_with_the_yen_the_board_computes(self):
        board = Board(BOARD, os.path.join(self.folder.name, "board.sqlite"), "--verifiers", "1")
        self.addCleanup(board.stop)
        url = f"http://127.0.0.1:{board.port}/"
        _, said = self.send(url, "  テスター ", COLLECT)
        self.assertEqual(len(said), 1, said)
        found = re.fullmatch(r"doromoka: board: the run went to (\S+): accepted as run (\d+): "
                             r"(\d+) yen, (good|bad) ending, rank (\d+)", said[0])
        self.assertIsNotNone(found, said[0])
        self.assertEqual(found.group(1), url)
        self.assertEqual(int(found.group(3)), COLLECT_YEN)
        status, entry = board.json("GET", f"/api/runs/{found.group(2)}")
        self.assertEqual(status, 200)
        self.assertEqual((entry["name"], entry["yen"]), ("テスター", COLLECT_YEN))
        # The same round again is the same entry; a board under a folder
        # with a query in its address still gets /api/runs.
        _, said = self.send(f"http://127.0.0.1:{board.port}?x=1#top", "テスター", COLLECT)
        self.assertRegex(said[0], rf"already on the board as run {found.group(2)}: ")

    def test_refusals_and_boards_away_cost_one_line(self):
        board = Board(BOARD, os.path.join(self.folder.name, "board.sqlite"), "--verifiers", "1")
        self.addCleanup(board.stop)
        here = f"http://127.0.0.1:{board.port}"
        cases = [
            ("a recording that never ends a round", here, "x", "# seed: 5\n30 Z\n",
             r"could not send the run to \S+: refused \(422\): the recording ends before"),
            ("a name the board refuses", here, "<b>x</b>", COLLECT,
             r"could not send the run to \S+: refused \(400\): "),
            ("no board at the port", f"http://127.0.0.1:{free_port()}/", "x", COLLECT,
             r"could not send the run to \S+: .*(connect|refused)"),
            ("a page, not a board", f"{here}/api/daily/", "x", COLLECT,
             r"could not send the run to \S+: refused \(404\)"),
        ]
        for why, url, name, keys, expected in cases:
            with self.subTest(why):
                taken, said = self.send(url, name, keys)
                self.assertEqual(len(said), 1, said)
                self.assertRegex(said[0], "^doromoka: board: " + expected)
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
        print(f"the end gave up a board that never answers after {taken:.1f} s")


if __name__ == "__main__":
    unittest.main()
