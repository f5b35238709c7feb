"""Boards sharing one PostgreSQL database, on a throwaway cluster this module
starts and stops (pg_cluster.py): several servers at once, the database
lost and back, a board started before its database, and boards moved
between stores by export and import. Run: many_boards_test.py [unittest
arguments], with DOROMOKA_BOARD naming the program, from the source folder."""
import concurrent.futures
import json
import os
import signal
import stat
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board_server import Board, BoardsTest  # noqa: E402
from pg_cluster import Cluster  # noqa: E402

BOARD = os.environ["DOROMOKA_BOARD"]
HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "collect_then_stand.keys")) as f:
    COLLECT = f.read()
CLUSTER = None


def setUpModule():
    global CLUSTER
    CLUSTER = Cluster()


def tearDownModule():
    CLUSTER.destroy()


def standing_still(seed):
    """A whole round in which the hero never moves: 0 yen, the bad ending."""
    return f"# seed: {seed}\n2\n1 Z\n2\n1 Z\n5410\n"


def cluster_processes():
    """The cluster's server and every process under it, the server first."""
    found = [CLUSTER.server.pid]
    for pid in found:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/children") as listed:
                    found += [int(child) for child in listed.read().split()]
            except FileNotFoundError:
                pass
    return found


def database_name(url):
    return url.rsplit("/", 1)[1]


class ManyBoards(BoardsTest):
    def setUp(self):
        super().setUp()
        if CLUSTER.server is None:  # a test that stopped it failed half-way
            CLUSTER.start()

    def start(self, database, *extra, **named):
        log = os.path.join(self.folder.name, f"board{len(self.boards)}.log")
        board = Board(BOARD, database, "--rate-limit", "100000", *extra, log_path=log, **named)
        self.boards.append(board)
        return board

    def run_board(self, *args, stdin=None):
        return subprocess.run([BOARD, *args], capture_output=True, text=True, timeout=600,
                              input=stdin)

    def scores(self, board, query="limit=10"):
        status, listed = board.json("GET", f"/api/scores?{query}")
        self.assertEqual(status, 200, listed)
        return listed["scores"]

    def test_two_servers_keep_each_run_once_and_list_the_same_top(self):
        database = CLUSTER.new_database()
        boards = [self.start(database, "--verifiers", "2") for _ in range(2)]
        # 60 runs sent once, to either server, and 70 sent to both at the
        # same moment: 200 submissions from 6 clients.
        single = [(standing_still(2000 + i), [i % 2]) for i in range(60)]
        both = [(standing_still(3000 + i), [0, 1]) for i in range(69)] + [(COLLECT, [0, 1])]
        answers = []  # (keys, server, status, answer)
        lock = threading.Lock()

        def send(keys, server, barrier=None):
            if barrier:
                barrier.wait(60)
            status, answer = boards[server].submit(f"s{server}", keys)
            with lock:
                answers.append((keys, server, status, answer))

        with concurrent.futures.ThreadPoolExecutor(6) as pool:
            futures = []
            for keys, servers in single + both:
                barrier = threading.Barrier(2) if len(servers) == 2 else None
                futures += [pool.submit(send, keys, server, barrier) for server in servers]
            for future in futures:
                future.result(timeout=600)
        self.assertEqual(len(answers), 200)

        ids = {}
        for keys, server, status, answer in answers:
            self.assertIn(status, (200, 201), answer)
            ids.setdefault(keys, set()).add(answer["id"])
        # One id for each recording, whichever server was asked, and a 201
        # for exactly one of the two sent at once.
        self.assertTrue(all(len(each) == 1 for each in ids.values()), ids)
        for keys, _ in both:
            statuses = sorted(status for k, _, status, _ in answers if k == keys)
            self.assertEqual(statuses, [200, 201])
        [[rows, digests]] = CLUSTER.sql("SELECT count(*), count(DISTINCT digest) FROM runs",
                                        database_name(database))
        self.assertEqual((int(rows), int(digests)), (130, 130))

        tops = [self.scores(board) for board in boards]
        self.assertEqual(tops[0], tops[1])
        self.assertEqual([(s["rank"], s["yen"]) for s in tops[0][:2]], [(1, 400), (2, 0)])
        self.assertEqual({s["rank"] for s in tops[0][1:]}, {2})
        ordered = [s["id"] for s in tops[0][1:]]
        self.assertEqual(ordered, sorted(ordered))  # a tie lists the earlier run first
        for entry in tops[0]:
            self.assertEqual(boards[1].json("GET", f"/api/runs/{entry['id']}")[1]["rank"],
                             entry["rank"])
        for board in boards:
            self.assertEqual(board.stop(), 0)

    def test_the_database_stopped_mid_burst_loses_no_acknowledged_run(self):
        database = CLUSTER.new_database()
        boards = [self.start(database, "--verifiers", "1") for _ in range(2)]
        acknowledged = {}  # id: seed
        refused = []  # seeds answered 503
        other = []
        lock = threading.Lock()
        stopped = threading.Event()

        def send(seed):
            board = boards[seed % 2]
            status, headers, data = board.request(
                "POST", "/api/runs", {"name": f"p{seed}", "keys": standing_still(seed)})
            with lock:
                if status in (200, 201):
                    acknowledged[json.loads(data)["id"]] = seed
                elif status == 503 and "Retry-After" in headers:
                    refused.append(seed)
                else:
                    other.append((seed, status, data))

        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            futures = [pool.submit(send, seed) for seed in range(4000, 4024)]
            deadline = time.monotonic() + 300
            while len(acknowledged) < 6 and time.monotonic() < deadline:
                time.sleep(0.05)
            CLUSTER.stop()
            stopped.set()
            # While it is down, both servers answer 503 with Retry-After, at
            # once for reads and after its replay for a submission.
            for board in boards:
                for method, path, body in [("GET", "/api/scores", None),
                                           ("GET", "/api/runs/1", None),
                                           ("POST", "/api/runs",
                                            {"name": "gap", "keys": standing_still(4100)})]:
                    status, headers, data = board.request(method, path, body, timeout=120)
                    self.assertEqual(status, 503, (method, path, data))
                    self.assertIn("Retry-After", headers)
                    self.assertIn("error", json.loads(data))
            time.sleep(1)
            CLUSTER.start()
            for future in futures:
                future.result(timeout=600)
        self.assertEqual(other, [])
        self.assertGreaterEqual(len(acknowledged), 6)
        for board in boards:
            self.assertIsNone(board.process.poll(), "a server died")
        # Both recover by themselves.
        for board in boards:
            deadline = time.monotonic() + 60
            while board.request("GET", "/api/scores")[0] != 200:
                self.assertLess(time.monotonic(), deadline, "the server did not recover")
                time.sleep(0.2)
        for seed in refused:  # sent again: kept once (200 if it was kept after all)
            status, answer = boards[0].submit(f"p{seed}", standing_still(seed))
            self.assertIn(status, (200, 201), answer)
            acknowledged[answer["id"]] = seed
        for run_id, seed in acknowledged.items():
            for board in boards:
                status, entry = board.json("GET", f"/api/runs/{run_id}")
                self.assertEqual((status, entry["seed"]), (200, seed))
        self.assertEqual(len(set(acknowledged.values())), 24)
        for board in boards:
            self.assertEqual(board.stop(), 0)
        self.assertIn("database", boards[0].log_text())

    def test_a_frozen_database_is_answered_503_and_not_waited_on(self):
        database = CLUSTER.new_database()
        board = self.start(database, "--verifiers", "1")
        self.assertEqual(board.submit("before", standing_still(4300))[0], 201)
        processes = cluster_processes()
        try:
            for pid in processes:
                os.kill(pid, signal.SIGSTOP)
            # A server process that no longer answers while its machine
            # does: neither keepalives nor its own timeouts end the wait, the
            # board's bound on a call does. (The request's own timeout is
            # far past that bound: a hang fails the test, a slow machine not.)
            for method, path, body in [("GET", "/api/scores", None),
                                       ("GET", "/api/runs/1", None),
                                       ("POST", "/api/runs",
                                        {"name": "frozen", "keys": standing_still(4301)})]:
                status, headers, data = board.request(method, path, body, timeout=120)
                self.assertEqual(status, 503, (method, path, data))
                self.assertIn("Retry-After", headers)
        finally:
            for pid in processes:
                os.kill(pid, signal.SIGCONT)
        deadline = time.monotonic() + 60
        while board.request("GET", "/api/scores")[0] != 200:
            self.assertLess(time.monotonic(), deadline, "the board did not recover")
            time.sleep(0.2)
        self.assertIn(board.submit("after", standing_still(4301))[0], (200, 201))
        self.assertEqual(board.stop(), 0)

    def test_a_board_started_before_its_database_serves_its_page_and_waits(self):
        web = os.path.join(self.folder.name, "web")
        os.mkdir(web)
        with open(os.path.join(web, "index.html"), "w") as f:
            f.write("<p>page</p>")
        database = CLUSTER.new_database()
        CLUSTER.stop()
        started = time.monotonic()
        board = self.start(database, "--verifiers", "1", web=web)
        self.assertEqual(board.request("GET", "/")[:3:2], (200, b"<p>page</p>"))
        for path in ["/api/scores", "/api/runs/1", "/api/runs/1/keys"]:
            status, headers, _ = board.request("GET", path, timeout=60)
            self.assertEqual(status, 503, path)
            self.assertIn("Retry-After", headers)
        time.sleep(3)
        CLUSTER.start()
        deadline = time.monotonic() + 60
        while board.request("GET", "/api/scores")[0] != 200:
            self.assertLess(time.monotonic(), deadline, "the board did not reach its database")
            time.sleep(0.2)
        waited = time.monotonic() - started
        self.assertEqual(board.submit("late", standing_still(4200))[0], 201)
        self.assertEqual(board.stop(), 0)
        said = [line for line in board.log_text().splitlines() if "trying again" in line]
        self.assertGreaterEqual(len(said), 1)
        self.assertLessEqual(len(said), waited + 1)  # at most one line a second
        self.assertIn("reachable again", board.log_text())

    def test_export_from_sqlite_and_import_into_postgresql_give_the_same_board(self):
        sqlite = os.path.join(self.folder.name, "board.sqlite")
        board = self.start(sqlite, "--verifiers", "2")
        for name, keys in [("still-a", standing_still(51)), ("collector", COLLECT),
                           ("ドロモカ", standing_still(52)), ("still-c", standing_still(53))]:
            self.assertEqual(board.submit(name, keys)[0], 201)
        before = self.scores(board, "limit=100")
        before_keys = [board.request("GET", f"/api/runs/{s['id']}/keys")[2] for s in before]
        self.assertEqual(board.stop(), 0)

        exported = os.path.join(self.folder.name, "board.jsonl")
        done = self.run_board("export", "--database", sqlite, exported)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(exported) as f:
            lines = f.read().splitlines()
        self.assertEqual(len(lines), 4)
        database = CLUSTER.new_database()
        done = self.run_board("import", "--database", database, "--verifiers", "2", exported)
        self.assertEqual((done.returncode, done.stdout),
                         (0, "4 runs imported, 0 already there, 0 refused\n"), done.stderr)
        # Twice: nothing stored twice.
        done = self.run_board("import", "--database", database, exported)
        self.assertEqual((done.returncode, done.stdout),
                         (0, "0 runs imported, 4 already there, 0 refused\n"), done.stderr)

        board = self.start(database, "--verifiers", "1")
        self.assertEqual(self.scores(board, "limit=100"), before)
        self.assertEqual([board.request("GET", f"/api/runs/{s['id']}/keys")[2] for s in before],
                         before_keys)
        self.assertEqual(board.submit("new", standing_still(54))[1]["id"], 5)
        self.assertEqual(board.stop(), 0)

        # And back: PostgreSQL to a new SQLite file, through standard output
        # and input.
        done = self.run_board("export", "--database", database, "-")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(len(done.stdout.splitlines()), 5)
        back = os.path.join(self.folder.name, "back.sqlite")
        done = self.run_board("import", "--database", back, "-", stdin=done.stdout)
        self.assertEqual(done.returncode, 0, done.stderr)
        board = self.start(back, "--verifiers", "1")
        self.assertEqual(self.scores(board, "limit=100")[:4], before)
        self.assertEqual(board.stop(), 0)

    def test_an_import_refuses_what_does_not_verify(self):
        still = {"id": 1, "name": "a", "yen": 0, "ending": "bad", "seed": 61,
                 "date": "2026-12-01T10:00:00Z", "keys": standing_still(61)}
        lines = [
            json.dumps(still),
            json.dumps(dict(still, id=2, yen=400)),  # a figure the replay does not give
            json.dumps(dict(still, id=3, keys=standing_still(62)[:-6])),  # never ends
            json.dumps(dict(still, id=4, seed=62, keys=standing_still(62), name="\u202eevil")),
            "{not json",
            "",
            json.dumps(dict(still, id=5, seed=63, keys=standing_still(63))),
        ]
        tampered = os.path.join(self.folder.name, "tampered.jsonl")
        with open(tampered, "w") as f:
            f.write("\n".join(lines) + "\n")
        database = CLUSTER.new_database()
        done = self.run_board("import", "--database", database, "--verifiers", "2", tampered)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(done.stdout, "2 runs imported, 0 already there, 4 refused\n")
        refused = sorted(line.split(" refused")[0] for line in done.stderr.splitlines())
        self.assertEqual(refused, ["doromoka-board import: line 2 (run 2)",
                                   "doromoka-board import: line 3 (run 3)",
                                   "doromoka-board import: line 4 (run 4)",
                                   "doromoka-board import: line 5"])
        ids = CLUSTER.sql("SELECT id FROM runs ORDER BY id", database_name(database))
        self.assertEqual(ids, [["1"], ["5"]])

    def test_export_writes_only_regular_files_and_bad_command_lines_say_so(self):
        sqlite = os.path.join(self.folder.name, "board.sqlite")
        board = self.start(sqlite, "--verifiers", "1")
        self.assertEqual(board.submit("a", standing_still(71))[0], 201)
        self.assertEqual(board.stop(), 0)
        folder = os.path.join(self.folder.name, "a-folder")
        os.mkdir(folder)
        fifo = os.path.join(self.folder.name, "a-fifo")
        os.mkfifo(fifo)
        kept = os.path.join(self.folder.name, "kept.jsonl")
        with open(kept, "w") as f:
            f.write("old\n")
        for target, status in [(folder, 1), (fifo, 1), (kept, 0)]:
            with self.subTest(target):
                done = self.run_board("export", "--database", sqlite, target)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
        self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))
        with open(kept) as f:
            self.assertIn('"seed":71', f.read())
        missing = os.path.join(self.folder.name, "missing.sqlite")
        for args, status in [
            (["export", "--database", missing, kept], 1),
            (["export", "--database", "postgresql://nobody@127.0.0.1:1/none", kept], 1),
            (["import", "--database", sqlite, missing], 2),
            (["import", "--database", sqlite, folder], 2),
            (["import", "--database", "postgresql://[", kept], 1),
            (["export"], 2),
            (["export", "--bogus", kept], 2),
            (["import", "--verifiers", "0", kept], 2),
            (["export", "--verifiers", "1", kept], 2),
        ]:
            with self.subTest(args):
                done = self.run_board(*args)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
        self.assertFalse(os.path.exists(missing))


if __name__ == "__main__":
    unittest.main()
