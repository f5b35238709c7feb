"""doromoka-board against a real server on 127.0.0.1, a temporary database
each. Run: board_test.py [unittest arguments], with DOROMOKA_BOARD and
DOROMOKA_SIM naming the programs, from the source folder (File/ for the
runner). The same cases run on either store: SQLite files, or with
DOROMOKA_TEST_STORE=postgresql databases in a throwaway PostgreSQL cluster
(pg_cluster.py) that the module starts and stops."""
import concurrent.futures
import datetime
import http.client
import json
import os
import re
import resource
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board_server import Board, BoardsTest  # noqa: E402
from pg_cluster import Cluster  # noqa: E402

BOARD = os.environ["DOROMOKA_BOARD"]
SIM = os.environ["DOROMOKA_SIM"]
HERE = os.path.dirname(os.path.abspath(__file__))

with open(os.path.join(HERE, "collect_then_stand.keys")) as f:
    COLLECT = f.read()
COLLECT_YEN = 400  # what the runner's trace shows when its ending begins
EDITED_YEN = 100  # the same with line 19 made "40 RIGHT": what the runner shows for it


def standing_still(seed):
    """A whole round in which the hero never moves: 0 yen, the bad ending."""
    return f"# seed: {seed}\n2\n1 Z\n2\n1 Z\n5410\n"


def sim_yen(keys):
    """The money doromoka-sim shows in the first pass of the ending scene."""
    with tempfile.NamedTemporaryFile("w", suffix=".keys", delete=False) as f:
        f.write(keys)
    try:
        runner = subprocess.Popen([SIM, "--keys", f.name, "--trace", "-"],
                                  stdout=subprocess.PIPE, text=True)
        found = None
        for line in runner.stdout:
            state = json.loads(line)
            if state["scene"] in ("Result", "Result2"):
                found = state["money"]
                break
        runner.kill()
        runner.stdout.close()
        runner.wait()
        return found
    finally:
        os.unlink(f.name)


STORE = os.environ.get("DOROMOKA_TEST_STORE", "sqlite")
CLUSTER = None


def setUpModule():
    global CLUSTER
    if STORE == "postgresql":
        CLUSTER = Cluster()


def tearDownModule():
    if CLUSTER:
        CLUSTER.destroy()


def row_count(database):
    if CLUSTER:
        return int(CLUSTER.sql("SELECT count(*) FROM runs", database.rsplit("/", 1)[1])[0][0])
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        return db.execute("SELECT COUNT(*) FROM runs").fetchone()[0]


class BoardCase(BoardsTest):
    def setUp(self):
        super().setUp()
        if CLUSTER:
            self.database = CLUSTER.new_database()
        else:
            self.database = os.path.join(self.folder.name, "board.sqlite")
        self.log_path = os.path.join(self.folder.name, "board.log")

    def start(self, *extra, **named):
        board = Board(BOARD, self.database, *extra, log_path=self.log_path, **named)
        self.boards.append(board)
        return board


class Scoring(BoardCase):
    def test_a_recorded_round_scores_what_the_runner_computes(self):
        if STORE == "sqlite":  # the runner's figure is the same whatever the store
            self.assertEqual(sim_yen(COLLECT), COLLECT_YEN)
        board = self.start("--verifiers", "1")
        status, answer = board.submit("Alice", COLLECT)
        self.assertEqual(status, 201, answer)
        self.assertEqual(answer["yen"], COLLECT_YEN)
        self.assertEqual(answer["ending"], "bad")
        self.assertEqual(answer["rank"], 1)
        # The same recording again: the first entry, not a second one.
        status, again = board.submit("Mallory", COLLECT)
        self.assertEqual((status, again["id"]), (200, answer["id"]))
        status, entry = board.json("GET", f"/api/runs/{answer['id']}")
        self.assertEqual(status, 200)
        self.assertEqual((entry["name"], entry["yen"], entry["seed"]), ("Alice", COLLECT_YEN, 3))
        status, _, keys = board.request("GET", f"/api/runs/{answer['id']}/keys")
        self.assertEqual((status, keys.decode()), (200, COLLECT))
        self.assertEqual(row_count(self.database), 1)

    def test_a_copied_run_with_a_key_that_changes_nothing_is_the_same_run(self):
        board = self.start("--verifiers", "1")
        status, first = board.submit("Alice", COLLECT)
        self.assertEqual(status, 201, first)
        status, _, keys = board.request("GET", f"/api/runs/{first['id']}/keys")
        self.assertEqual(status, 200)
        lines = keys.decode().split("\n")
        idle = next(i for i, line in enumerate(lines) if line.strip().isdigit())
        lines[idle] += " DOWN"  # held on the title, where it does nothing
        copied = "\n".join(lines)
        self.assertNotEqual(copied, COLLECT)
        status, again = board.submit("Mallory", copied)
        self.assertEqual((status, again["id"], again["rank"]), (200, first["id"], 1), again)
        _, listed = board.json("GET", "/api/scores")
        self.assertEqual([s["name"] for s in listed["scores"]], ["Alice"])
        self.assertEqual(row_count(self.database), 1)

    def test_an_edited_recording_scores_its_own_replay(self):
        lines = COLLECT.split("\n")
        self.assertEqual(lines[18], "6 RIGHT")
        lines[18] = "40 RIGHT"
        edited = "\n".join(lines)
        expected = EDITED_YEN
        if STORE == "sqlite":
            self.assertEqual(sim_yen(edited), expected)
        self.assertNotEqual(expected, COLLECT_YEN)
        board = self.start("--verifiers", "1")
        # A figure in the request is ignored.
        status, answer = board.json("POST", "/api/runs",
                                    {"name": "Eve", "keys": edited, "yen": 999999})
        self.assertEqual(status, 201, answer)
        self.assertEqual(answer["yen"], expected)

    def test_ranks_order_and_ties(self):
        board = self.start("--verifiers", "2")
        ids = {}
        for name, keys in [("still-a", standing_still(21)), ("collector", COLLECT),
                           ("still-b", standing_still(22)), ("still-c", standing_still(23))]:
            status, answer = board.submit(name, keys)
            self.assertIn(status, (201,), answer)
            ids[name] = answer["id"]
        status, listed = board.json("GET", "/api/scores")
        self.assertEqual(status, 200)
        got = [(s["rank"], s["name"], s["yen"]) for s in listed["scores"]]
        # Most yen first; a tie shares its rank and lists the earlier run first.
        self.assertEqual(got, [(1, "collector", COLLECT_YEN), (2, "still-a", 0),
                               (2, "still-b", 0), (2, "still-c", 0)])
        status, listed = board.json("GET", "/api/scores?limit=2")
        self.assertEqual([s["name"] for s in listed["scores"]], ["collector", "still-a"])
        status, entry = board.json("GET", f"/api/runs/{ids['still-c']}")
        self.assertEqual(entry["rank"], 2)
        status, listed = board.json("GET", "/api/scores?seed=22")
        self.assertEqual([(s["rank"], s["name"]) for s in listed["scores"]], [(1, "still-b")])
        for entry in listed["scores"]:
            self.assertEqual(set(entry), {"rank", "id", "name", "yen", "ending", "date", "seed"})

    def test_the_daily_board_holds_the_runs_of_todays_seed(self):
        board = self.start("--verifiers", "1")
        status, daily = board.json("GET", "/api/daily")
        self.assertEqual(status, 200)
        today = datetime.datetime.now(datetime.timezone.utc).date()
        if daily["day"] != today.isoformat():  # just past midnight: ask once more
            status, daily = board.json("GET", "/api/daily")
            today = datetime.datetime.now(datetime.timezone.utc).date()
        self.assertEqual(daily["day"], today.isoformat())
        self.assertTrue(0 <= daily["seed"] <= 0xFFFFFFFF)
        self.assertEqual(board.submit("daily", standing_still(daily["seed"]))[0], 201)
        self.assertEqual(board.submit("other", standing_still(daily["seed"] ^ 1))[0], 201)
        _, listed = board.json("GET", f"/api/scores?day={daily['day']}")
        self.assertEqual([s["name"] for s in listed["scores"]], ["daily"])
        yesterday = (today - datetime.timedelta(days=1)).isoformat()
        _, listed = board.json("GET", f"/api/scores?day={yesterday}")
        self.assertEqual(listed["scores"], [])
        _, listed = board.json("GET", "/api/scores")
        self.assertEqual(len(listed["scores"]), 2)
        # No day's seed before the day: tomorrow's board is not there yet.
        tomorrow = (today + datetime.timedelta(days=1)).isoformat()
        self.assertEqual(board.request("GET", f"/api/scores?day={tomorrow}")[0], 400)
        # The seed comes from the board's secret, kept in its database: the
        # same board started again tells the same seed, another board another.
        self.assertEqual(board.stop(), 0)
        again = self.start("--verifiers", "1")
        self.assertEqual(again.json("GET", "/api/daily")[1]["seed"], daily["seed"])
        again.stop()
        self.database += "-other"
        if CLUSTER:
            self.database = CLUSTER.new_database()
        other = self.start("--verifiers", "1")
        self.assertNotEqual(other.json("GET", "/api/daily")[1]["seed"], daily["seed"])
        other.stop()


class Refusals(BoardCase):
    def test_each_refusal_has_its_status_and_stores_nothing(self):
        board = self.start("--verifiers", "1", "--rate-limit", "1000")
        long_recording = "# seed: 1\n40000\n"
        cases = [
            # (what, body, status)
            ("not JSON", "{", 400),
            ("a JSON array", [], 400),
            ("no name", {"keys": COLLECT}, 400),
            ("no keys", {"name": "Ann"}, 400),
            ("a name that is a number", {"name": 5, "keys": COLLECT}, 400),
            ("keys that are a list", {"name": "Ann", "keys": ["1 Z"]}, 400),
            ("a blank name", {"name": "   ", "keys": COLLECT}, 400),
            ("a name of 17 letters", {"name": "a" * 17, "keys": COLLECT}, 400),
            ("a control character", {"name": "An\u0007n", "keys": COLLECT}, 400),
            ("a bidi override", {"name": "\u202eAnn", "keys": COLLECT}, 400),
            ("a zero-width joiner", {"name": "A\u200dnn", "keys": COLLECT}, 400),
            ("a symbol", {"name": "Ann\u2603", "keys": COLLECT}, 400),
            ("a Hangul filler alone", {"name": "\u3164", "keys": COLLECT}, 400),
            ("a mark on nothing", {"name": "\u0301ab", "keys": COLLECT}, 400),
            ("16 enclosing circles", {"name": "\u20dd" * 16, "keys": COLLECT}, 400),
            ("three marks on a letter", {"name": "a\u20dd\u20dd\u20dd", "keys": COLLECT}, 400),
            ("a body over 256 KiB", {"name": "Ann", "keys": "# " + "x" * (300 << 10)}, 413),
            ("keys that do not parse", {"name": "Ann", "keys": "1 Q\n"}, 422),
            ("an empty recording", {"name": "Ann", "keys": ""}, 422),
            ("a round that never ends", {"name": "Ann", "keys": standing_still(1)[:-6]}, 422),
            ("no round in 30,000 passes", {"name": "Ann", "keys": long_recording}, 422),
        ]
        for what, body, expected in cases:
            with self.subTest(what):
                status, headers, data = board.request("POST", "/api/runs", body)
                self.assertEqual(status, expected, data)
                answer = json.loads(data)
                self.assertIsInstance(answer["error"], str)
                self.assertNotIn("\n", answer["error"])
        self.assertEqual(row_count(self.database), 0)

        _, _, data = board.request("POST", "/api/runs", {"name": "Ann", "keys": "1 Q\n"})
        self.assertIn("line 1", json.loads(data)["error"])
        for path, expected in [("/api/scores?limit=0", 400), ("/api/scores?limit=101", 400),
                               ("/api/scores?limit=x", 400), ("/api/scores?seed=4294967296", 400),
                               ("/api/scores?day=2026-02-30", 400), ("/api/scores?day=today", 400),
                               ("/api/runs/1", 404), ("/api/runs/99999999999999999999", 404),
                               ("/api/runs/abc", 404), ("/api/runs/1/keys", 404),
                               ("/api/nothing", 404), ("/api/scores?limit=100", 200)]:
            with self.subTest(path):
                status, _, data = board.request("GET", path)
                self.assertEqual(status, expected, data)
                self.assertTrue(json.loads(data))

    def test_names_are_kept_trimmed_and_composed(self):
        board = self.start("--verifiers", "1")
        # "e" + combining acute composes to one letter; any script is welcome.
        status, answer = board.submit("  Rene\u0301 ドロモカ ", standing_still(31))
        self.assertEqual(status, 201, answer)
        _, entry = board.json("GET", f"/api/runs/{answer['id']}")
        self.assertEqual(entry["name"], "Ren\u00e9 ドロモカ")
        status, answer = board.submit("Tom & \"Jerry\"'", standing_still(32))
        self.assertEqual(status, 201, answer)
        _, entry = board.json("GET", f"/api/runs/{answer['id']}")
        self.assertEqual(entry["name"], "Tom & \"Jerry\"'")  # punctuation, kept as text
        # "<" and ">" are symbols, not punctuation.
        self.assertEqual(board.submit("<b>", standing_still(33))[0], 400)

    def test_too_many_submissions_from_one_address(self):
        board = self.start("--verifiers", "1", "--rate-limit", "2")
        self.assertEqual(board.submit("a", "1 Q")[0], 422)
        self.assertEqual(board.submit("a", "1 Q")[0], 422)
        status, headers, data = board.request("POST", "/api/runs",
                                              {"name": "a", "keys": standing_still(41)})
        self.assertEqual(status, 429, data)
        self.assertGreaterEqual(int(headers["Retry-After"]), 1)
        self.assertEqual(row_count(self.database), 0)
        self.assertEqual(board.request("GET", "/api/scores")[0], 200)  # reads go on


    def test_behind_a_proxy_the_limit_counts_the_forwarded_addresses(self):
        board = self.start("--verifiers", "1", "--rate-limit", "1", "--behind-proxy")

        def send(forwarded):
            return board.request("POST", "/api/runs", {"name": "a", "keys": "1 Q"},
                                 headers={"X-Forwarded-For": forwarded})[0]

        # The address the proxy added last counts, not what the client wrote before it.
        self.assertEqual(send("198.51.100.1, 203.0.113.1"), 422)
        self.assertEqual(send("198.51.100.1, 203.0.113.2"), 422)
        self.assertEqual(send("198.51.100.2, 203.0.113.1"), 429)


class Faults(BoardCase):
    def await_workers(self, board, count):
        deadline = time.monotonic() + 60
        while len(board.workers()) < count and time.monotonic() < deadline:
            time.sleep(0.05)
        workers = board.workers()
        self.assertEqual(len(workers), count)
        return workers

    def test_a_verifier_killed_mid_replay_gives_503_and_the_board_goes_on(self):
        board = self.start("--verifiers", "1", "--queue-seconds", "120")
        self.assertEqual(board.submit("first", standing_still(51))[0], 201)
        [worker] = self.await_workers(board, 1)
        os.kill(worker, signal.SIGSTOP)  # holds the next replay in the middle
        with concurrent.futures.ThreadPoolExecutor(9) as pool:
            # One replay in the stopped worker and eight waiting fill the queue
            # (which of the nine is in the worker does not matter).
            def send(i):
                return pool.submit(board.request, "POST", "/api/runs",
                                   {"name": f"waiting{i}", "keys": standing_still(52 + i)})
            waiting = [send(0)]
            time.sleep(2)  # the first reaches the worker before the others queue
            waiting += [send(i) for i in range(1, 9)]
            time.sleep(3)
            status, headers, data = board.request("POST", "/api/runs",
                                                  {"name": "late", "keys": standing_still(70)},
                                                  timeout=30)
            self.assertEqual(status, 503, data)
            self.assertIn("Retry-After", headers)
            # Reads never wait for verification.
            self.assertEqual(board.request("GET", "/api/scores", timeout=30)[0], 200)
            os.kill(worker, signal.SIGKILL)
            answers = [w.result(timeout=300) for w in waiting]
        # The run in the killed worker is answered 503; the eight waiting are
        # replayed by its replacement.
        self.assertEqual(sorted(status for status, _, _ in answers), [201] * 8 + [503])
        for status, headers, data in answers:
            if status == 503:
                self.assertIn("Retry-After", headers)
                self.assertIn("verifier failed", json.loads(data)["error"])
        self.assertEqual(board.submit("after", standing_still(61))[0], 201)
        self.assertNotIn(worker, board.workers())
        _, listed = board.json("GET", "/api/scores")
        self.assertEqual(len(listed["scores"]), 10)
        self.assertEqual(board.stop(), 0)

    def test_a_short_burst_waits_for_the_verifier_and_workers_hold_no_socket(self):
        board = self.start("--verifiers", "1", "--rate-limit", "1000")
        idle = socket.create_connection(("127.0.0.1", board.port), timeout=30)
        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            answers = list(pool.map(lambda seed: board.submit(f"b{seed}", standing_still(seed)),
                                    range(600, 608)))
        self.assertEqual([status for status, _ in answers], [201] * 8, answers)
        [worker] = self.await_workers(board, 1)
        held = [os.readlink(f"/proc/{worker}/fd/{fd}") for fd in os.listdir(f"/proc/{worker}/fd")]
        self.assertEqual([what for what in held if what.startswith("socket:")], [], held)
        self.assertFalse([what for what in held if "sqlite" in what], held)
        idle.close()
        self.assertEqual(board.stop(), 0)
        # A submission that no verifier takes in its time is answered 503.
        board = self.start("--verifiers", "1", "--queue-seconds", "1")
        self.assertEqual(board.submit("first", standing_still(610))[0], 201)
        [worker] = self.await_workers(board, 1)
        os.kill(worker, signal.SIGSTOP)
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            held = pool.submit(board.submit, "held", standing_still(611))
            time.sleep(1)
            started = time.monotonic()
            status, headers, data = board.request("POST", "/api/runs",
                                                  {"name": "waits", "keys": standing_still(612)})
            self.assertEqual(status, 503, data)
            self.assertIn("Retry-After", headers)
            self.assertLess(time.monotonic() - started, 10)
            os.kill(worker, signal.SIGCONT)
            self.assertEqual(held.result(timeout=300)[0], 201)
        self.assertEqual(board.stop(), 0)

    def test_sigkill_during_a_burst_loses_no_acknowledged_run(self):
        board = self.start("--verifiers", "2", "--rate-limit", "100000")
        acknowledged = {}
        lock = threading.Lock()

        def send(seed):
            try:
                status, answer = board.submit(f"p{seed}", standing_still(seed))
            except (OSError, ValueError):
                return  # cut off by the kill
            if status == 201:
                with lock:
                    acknowledged[answer["id"]] = seed

        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            futures = [pool.submit(send, seed) for seed in range(1000, 1040)]
            deadline = time.monotonic() + 300
            while len(acknowledged) < 4 and time.monotonic() < deadline:
                time.sleep(0.05)
            board.process.send_signal(signal.SIGKILL)
            board.process.wait()
            for future in futures:
                future.result(timeout=300)
        self.assertGreaterEqual(len(acknowledged), 4)

        if not CLUSTER:
            with sqlite3.connect(self.database) as db:
                self.assertEqual(db.execute("PRAGMA integrity_check").fetchone()[0], "ok")
        board = self.start("--verifiers", "1")
        for run_id, seed in acknowledged.items():
            status, entry = board.json("GET", f"/api/runs/{run_id}")
            self.assertEqual((status, entry["name"], entry["seed"]), (200, f"p{seed}", seed))
        self.assertEqual(board.stop(), 0)

    def test_sigterm_answers_the_runs_in_flight_then_ends(self):
        board = self.start("--verifiers", "1")
        self.assertEqual(board.submit("first", standing_still(71))[0], 201)
        [worker] = self.await_workers(board, 1)
        os.kill(worker, signal.SIGSTOP)
        with concurrent.futures.ThreadPoolExecutor(1) as pool:
            in_flight = pool.submit(board.submit, "in flight", standing_still(72))
            time.sleep(3)
            board.process.send_signal(signal.SIGTERM)
            time.sleep(0.5)
            os.kill(worker, signal.SIGCONT)
            status, answer = in_flight.result(timeout=300)
        self.assertEqual(status, 201, answer)
        self.assertEqual(board.process.wait(120), 0)
        self.assertIn("stopped", board.log_text())
        board = self.start("--verifiers", "1")
        _, entry = board.json("GET", f"/api/runs/{answer['id']}")
        self.assertEqual(entry["name"], "in flight")
        board.stop()


    def test_a_nul_byte_in_a_recording_is_refused_and_stores_nothing(self):
        board = self.start("--verifiers", "1")
        keys = standing_still(91).replace("# seed: 91\n", "# seed: 91\n# a\0comment\n")
        status, answer = board.submit("nul", keys)
        self.assertEqual(status, 422, answer)
        self.assertIn("NUL", answer["error"])
        self.assertEqual(row_count(self.database), 0)

    def test_a_busy_or_full_sqlite_file_is_an_outage_named_once(self):
        if CLUSTER:
            self.skipTest("an SQLite file's faults")
        board = self.start("--verifiers", "1")
        self.assertEqual(board.submit("first", standing_still(92))[0], 201)
        # Another program holds the file's write lock.
        holder = sqlite3.connect(self.database, timeout=1, isolation_level=None)
        holder.execute("BEGIN EXCLUSIVE")
        status, headers, data = board.request("POST", "/api/runs",
                                              {"name": "busy", "keys": standing_still(93)})
        self.assertEqual(status, 503, data)
        self.assertIn("Retry-After", headers)
        holder.execute("ROLLBACK")
        holder.close()
        self.assertEqual(board.submit("after", standing_still(94))[0], 201)
        said = [line for line in board.log_text().splitlines() if "database is locked" in line]
        self.assertEqual(len(said), 1, said)
        self.assertIn(self.database, said[0])
        self.assertEqual(board.stop(), 0)

        # A file that may grow no more: the writes fail as a full disk's do.
        def small_files():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (256 << 10, 256 << 10))

        database = os.path.join(self.folder.name, "full.sqlite")
        log_path = os.path.join(self.folder.name, "full.log")
        log = open(log_path, "wb")
        process = subprocess.Popen([BOARD, "--listen", "127.0.0.1:0", "--database", database,
                                    "--verifiers", "1", "--rate-limit", "1000"],
                                   stderr=log, stdout=subprocess.DEVNULL, preexec_fn=small_files)
        try:
            deadline = time.monotonic() + 60
            port = None
            while port is None and time.monotonic() < deadline:
                with open(log_path) as f:
                    found = re.search(r"listening on http://127\.0\.0\.1:(\d+)/", f.read())
                port = found and int(found.group(1))
                time.sleep(0.05)
            statuses = []
            for seed in range(200, 400):
                connection = http.client.HTTPConnection("127.0.0.1", port, timeout=120)
                connection.request("POST", "/api/runs",
                                   json.dumps({"name": "f", "keys": standing_still(seed)}))
                response = connection.getresponse()
                response.read()
                connection.close()
                statuses.append(response.status)
                if response.status == 503:
                    self.assertIsNotNone(response.getheader("Retry-After"))
                    break
            self.assertEqual(statuses[-1], 503, statuses)
            self.assertEqual(set(statuses[:-1]), {201})
        finally:
            process.terminate()
            process.wait(60)
            log.close()
        with open(log_path) as f:
            self.assertIn(database, f.read())

    def test_a_file_that_is_no_database_ends_the_start_with_its_name(self):
        if CLUSTER:
            self.skipTest("an SQLite file's faults")
        with open(self.database, "wb") as f:
            f.write(b"not a database at all, " * 100)
        done = subprocess.run([BOARD, "--listen", "127.0.0.1:0", "--database", self.database],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
        self.assertIn(self.database, done.stderr)


class Serving(BoardCase):
    def test_static_files_without_path_traversal(self):
        web = os.path.join(self.folder.name, "web")
        os.mkdir(web)
        with open(os.path.join(web, "index.html"), "w") as f:
            f.write("<p>page</p>")
        with open(os.path.join(self.folder.name, "secret.txt"), "w") as f:
            f.write("secret")
        board = self.start("--verifiers", "1", web=web)
        status, _, data = board.request("GET", "/")
        self.assertEqual((status, data), (200, b"<p>page</p>"))
        for path in ["/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt",
                     "/%2e%2e%2fsecret.txt", "/web/../../secret.txt", "//secret.txt"]:
            with self.subTest(path):
                status, _, data = board.request("GET", path)
                self.assertNotEqual(status, 200)
                self.assertNotIn(b"secret", data)
        self.assertEqual(board.request("GET", "/api/daily")[0], 200)
        self.assertEqual(board.stop(), 0)

    def test_the_builds_compressed_forms_go_to_a_browser_that_takes_them(self):
        web = os.path.join(self.folder.name, "web")
        os.mkdir(web)
        forms = {"": b"the program", ".br": b"brotli form", ".gz": b"gzip form"}
        for suffix, data in forms.items():
            with open(os.path.join(web, "doromoka.wasm" + suffix), "wb") as f:
                f.write(data)
        with open(os.path.join(web, "files.pack"), "wb") as f:
            f.write(b"no compressed form")
        board = self.start("--verifiers", "1", web=web)
        for path, headers, encoding, body in [
                ("/doromoka.wasm", {"Accept-Encoding": "gzip, deflate, br"}, "br", forms[".br"]),
                ("/doromoka.wasm", {"Accept-Encoding": "gzip"}, "gzip", forms[".gz"]),
                ("/doromoka.wasm", {"Accept-Encoding": "br;q=0, gzip;q=0.5"}, "gzip", forms[".gz"]),
                ("/doromoka.wasm", {}, None, forms[""]),
                ("/doromoka.wasm", {"Accept-Encoding": "br", "Range": "bytes=0-2"}, None, b"the"),
                ("/files.pack", {"Accept-Encoding": "br"}, None, b"no compressed form")]:
            with self.subTest(path=path, headers=headers):
                status, answer, data = board.request("GET", path, headers=headers)
                self.assertIn(status, (200, 206))
                self.assertEqual(answer.get("Content-Encoding"), encoding)
                self.assertEqual(data, body)
        _, answer, _ = board.request("GET", "/doromoka.wasm", headers={"Accept-Encoding": "br"})
        self.assertEqual(answer.get("Content-Type"), "application/wasm")
        self.assertEqual(board.stop(), 0)

    def test_submit_sends_a_recording_and_says_what_became_of_it(self):
        board = self.start("--verifiers", "1")
        recording = os.path.join(self.folder.name, "run.keys")
        with open(recording, "w") as f:
            f.write(standing_still(81))
        server = f"http://127.0.0.1:{board.port}"

        def submit(*args):
            return subprocess.run([BOARD, "submit", *args], capture_output=True, text=True,
                                  timeout=300)

        done = submit("--server", server, "--name", "Cli", recording)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertRegex(done.stdout, r"^accepted as run 1: 0 yen, bad ending, rank 1\n$")
        done = submit("--server", server + "/", "--name", "Cli", recording)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("already on the board as run 1", done.stdout)
        with open(recording, "w") as f:
            f.write("1 Q\n")
        done = submit("--server", server, "--name", "Cli", recording)
        self.assertEqual(done.returncode, 1)
        self.assertRegex(done.stderr, r"^doromoka-board submit: refused \(422\): .*line 1.*\n$")
        for args, status in [(["--server", server, "--name", "Cli", "/nonexistent"], 2),
                             (["--server", "ftp://x", "--name", "Cli", recording], 2),
                             (["--name", "Cli", recording], 2),
                             (["--server", "http://127.0.0.1:1", "--name", "Cli", recording], 1)]:
            with self.subTest(args):
                done = submit(*args)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
        board.stop()

    def test_bad_command_lines_end_with_one_line_and_status_2(self):
        for args in [["--listen", "nowhere"], ["--listen", "127.0.0.1:70000"],
                     ["--verifiers", "0"], ["--rate-limit", "x"], ["--bogus"], ["extra"],
                     ["--queue-seconds", "0"], ["--connections-per-address", "-1"],
                     ["--web", os.path.join(self.folder.name, "missing"), "--listen",
                      "127.0.0.1:0", "--database", self.database]]:
            with self.subTest(args):
                done = subprocess.run([BOARD, *args], capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
        done = subprocess.run([BOARD, "--help"], capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0)
        self.assertIn("--listen", done.stdout)


if __name__ == "__main__":
    unittest.main()
