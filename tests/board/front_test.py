"""doromoka-board's front against hostile clients on 127.0.0.1: slow and idle
connections, too many from one address, compressed and chunked bodies, many
ranges, links out of the web folder, NUL and encoded separators, wrong
methods. Each case bounded in time; run with DOROMOKA_BOARD naming the
program."""
import http.client
import json
import os
import socket
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board_server import Board, BoardsTest  # noqa: E402

BOARD = os.environ["DOROMOKA_BOARD"]


def connect(port, source="127.0.0.1"):
    return socket.create_connection(("127.0.0.1", port), timeout=30, source_address=(source, 0))


def read_answer(sock, seconds=30):
    """Status and body of one answer on a raw socket (Content-Length framed)."""
    sock.settimeout(seconds)
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(65536)
        if not chunk:
            break
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = {k.lower(): v.strip() for k, _, v in (line.partition(":") for line in lines[1:])}
    length = int(headers.get("content-length", 0))
    while len(body) < length:
        chunk = sock.recv(65536)
        if not chunk:
            break
        body += chunk
    status = int(lines[0].split()[1]) if lines[0] else 0
    return status, headers, body


class Prober:
    """GET /api/scores from 127.0.0.1 every 0.1 s; keeps the slowest answer."""

    def __init__(self, port):
        self.port = port
        self.slowest = 0.0
        self.failures = []
        self.count = 0
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.run)
        self.thread.start()

    def run(self):
        while not self.stop.is_set():
            started = time.monotonic()
            try:
                connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
                connection.request("GET", "/api/scores")
                status = connection.getresponse().status
                connection.close()
                if status != 200:
                    self.failures.append(status)
            except OSError as e:
                self.failures.append(str(e))
            self.slowest = max(self.slowest, time.monotonic() - started)
            self.count += 1
            self.stop.wait(0.1)

    def finish(self):
        self.stop.set()
        self.thread.join(30)


class FrontCase(BoardsTest):
    def setUp(self):
        super().setUp()
        self.database = os.path.join(self.folder.name, "board.sqlite")

    def start(self, *extra, **named):
        board = Board(BOARD, self.database, "--verifiers", "1", *extra,
                      log_path=os.path.join(self.folder.name, "board.log"), **named)
        self.boards.append(board)
        return board

    def test_slow_clients_hold_no_one_up_and_sigterm_still_ends_the_board(self):
        board = self.start()
        # 100 connections from ten addresses, each sending a header line
        # every second and never finishing its request.
        slow = []
        for i in range(100):
            sock = connect(board.port, f"127.0.0.{2 + i % 10}")
            sock.sendall(b"GET /api/scores HTTP/1.1\r\nHost: x\r\n")
            slow.append(sock)
        prober = Prober(board.port)
        started = time.monotonic()
        cut = set()
        while time.monotonic() - started < 26 and len(cut) < len(slow):
            for i, sock in enumerate(slow):
                if i in cut:
                    continue
                try:
                    sock.sendall(b"X-Slow: 1\r\n")
                except OSError:
                    cut.add(i)
            time.sleep(1)
        prober.finish()
        self.assertEqual(prober.failures, [])
        self.assertGreater(prober.count, 50)
        self.assertLess(prober.slowest, 1.0)
        # The whole-request deadline (20 s) has cut every one of them.
        self.assertEqual(len(cut), len(slow))
        for sock in slow:
            sock.close()

        # Slow connections again, and SIGTERM while they go on.
        slow = [connect(board.port, f"127.0.0.{2 + i % 10}") for i in range(20)]
        for sock in slow:
            sock.sendall(b"GET / HTTP/1.1\r\n")
        time.sleep(0.5)
        asked = time.monotonic()
        board.process.send_signal(15)
        self.assertEqual(board.process.wait(10), 0)
        self.assertLess(time.monotonic() - asked, 5)
        for sock in slow:
            sock.close()

    def test_idle_connections_and_connection_caps(self):
        board = self.start()
        # 300 idle connections from ten addresses: the others are answered at once.
        idle = [connect(board.port, f"127.0.0.{2 + i % 10}") for i in range(300)]
        prober = Prober(board.port)
        time.sleep(3)
        prober.finish()
        self.assertEqual(prober.failures, [])
        self.assertLess(prober.slowest, 1.0)
        for sock in idle:
            sock.close()
        # One address holds at most 32: the 33rd is answered 503 and closed.
        crowd = [connect(board.port, "127.0.0.20") for _ in range(32)]
        time.sleep(0.3)
        extra = connect(board.port, "127.0.0.20")
        status, headers, body = read_answer(extra, 10)
        self.assertEqual(status, 503)
        self.assertIn("error", json.loads(body))
        extra.close()
        self.assertEqual(board.request("GET", "/api/scores")[0], 200)
        for sock in crowd:
            sock.close()
        board.stop()
        # Without the cap, one address holds as many as it opens.
        board = self.start("--connections-per-address", "0")
        crowd = [connect(board.port, "127.0.0.20") for _ in range(40)]
        time.sleep(0.3)
        extra = connect(board.port, "127.0.0.20")
        extra.sendall(b"GET /api/daily HTTP/1.1\r\nHost: x\r\n\r\n")
        self.assertEqual(read_answer(extra, 10)[0], 200)
        extra.close()
        for sock in crowd:
            sock.close()
        # An idle connection is closed after its idle time (5 s).
        sock = connect(board.port)
        sock.settimeout(15)
        started = time.monotonic()
        self.assertEqual(sock.recv(10), b"")
        self.assertLess(time.monotonic() - started, 10)
        sock.close()
        # The listen queue is the system's longest.
        with open("/proc/sys/net/core/somaxconn") as f:
            somaxconn = int(f.read())
        listed = subprocess.run(["ss", "-ltnH", f"sport = :{board.port}"], capture_output=True,
                                text=True, timeout=30)
        if listed.returncode == 0 and listed.stdout.split():
            self.assertEqual(int(listed.stdout.split()[2]), somaxconn)
        board.stop()

    def test_a_connection_serves_a_bounded_number_of_requests(self):
        board = self.start()
        connection = http.client.HTTPConnection("127.0.0.1", board.port, timeout=30)
        for i in range(100):
            connection.request("GET", "/api/daily")
            response = connection.getresponse()
            response.read()
            self.assertEqual(response.status, 200)
        self.assertEqual(response.getheader("Connection"), "close")
        connection.close()
        board.stop()

    def test_bodies_the_board_does_not_take(self):
        board = self.start()
        bomb = b"\x1f\x8b" + b"\0" * 1000
        for headers, body, expected in [
                ({"Content-Encoding": "gzip", "Content-Type": "application/json"}, bomb, 415),
                ({"Content-Encoding": "br"}, b"{}", 415),
                ({"Transfer-Encoding": "chunked"}, None, 411),
                ({"Content-Length": "300000"}, None, 413),
                ({"Content-Length": "1", "X": "y"}, None, None)]:
            with self.subTest(headers):
                sock = connect(board.port)
                head = "POST /api/runs HTTP/1.1\r\nHost: x\r\n" + "".join(
                    f"{k}: {v}\r\n" for k, v in headers.items())
                if body is not None:
                    head += f"Content-Length: {len(body)}\r\n"
                sock.sendall(head.encode() + b"\r\n" + (body or b""))
                if expected is None:
                    sock.sendall(b"{")
                    expected = 400
                status, answer, data = read_answer(sock)
                self.assertEqual(status, expected, data)
                self.assertIn("error", json.loads(data))
                self.assertEqual(answer.get("x-content-type-options"), "nosniff")
                sock.close()
        # A client that closes its side after its request still gets the answer.
        sock = connect(board.port)
        sock.sendall(b"GET /api/daily HTTP/1.1\r\nHost: x\r\n\r\n")
        sock.shutdown(socket.SHUT_WR)
        self.assertEqual(read_answer(sock)[0], 200)
        sock.close()
        # A client that waits for "100 Continue" gets it, then its answer.
        sock = connect(board.port)
        body = json.dumps({"name": "a", "keys": "1 Q\n"}).encode()
        sock.sendall(b"POST /api/runs HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
                     b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n")
        self.assertTrue(sock.recv(100).startswith(b"HTTP/1.1 100 Continue\r\n\r\n"))
        sock.sendall(body)
        self.assertEqual(read_answer(sock)[0], 422)
        sock.close()
        self.assertEqual(board.stop(), 0)

    def test_wrong_methods_and_what_every_answer_says_of_itself(self):
        web = os.path.join(self.folder.name, "web")
        os.mkdir(web)
        board = self.start(web=web)
        for method, path, allowed in [("DELETE", "/api/scores", "GET, HEAD"),
                                      ("GET", "/api/runs", "POST"),
                                      ("PUT", "/api/runs/1", "GET, HEAD"),
                                      ("POST", "/index.html", "GET, HEAD")]:
            with self.subTest(method=method, path=path):
                status, headers, data = board.request(method, path)
                self.assertEqual(status, 405, data)
                self.assertEqual(headers["Allow"], allowed)
                self.assertIn("error", json.loads(data))
        status, headers, _ = board.request("GET", "/api/scores")
        self.assertEqual(status, 200)
        self.assertEqual(headers["X-Content-Type-Options"], "nosniff")
        self.assertIn("default-src 'self'", headers["Content-Security-Policy"])
        self.assertEqual(board.request("HEAD", "/api/daily")[0], 200)
        self.assertEqual(board.request("POST", "/api/nothing")[0], 404)
        board.stop()

    def test_static_files_stay_inside_their_folder(self):
        web = os.path.join(self.folder.name, "web")
        os.makedirs(os.path.join(web, "sub"))
        secrets = os.path.join(self.folder.name, "secrets")
        os.mkdir(secrets)
        with open(os.path.join(secrets, "shadow"), "w") as f:
            f.write("root:hash")
        with open(os.path.join(web, "board.js"), "w") as f:
            f.write("// script")
        with open(os.path.join(web, "big.pack"), "wb") as f:
            f.write(b"x" * 100000)
        os.symlink(secrets, os.path.join(web, "etc"))
        os.symlink(os.path.join(secrets, "shadow"), os.path.join(web, "shadow.txt"))
        os.symlink(os.path.join(web, "board.js"), os.path.join(web, "sub", "inside.js"))
        board = self.start(web=web)
        for path, expected in [("/etc/shadow", 404), ("/shadow.txt", 404),
                               ("/board.js%00.html", 400), ("/etc%2fshadow", 400),
                               ("/sub%5cinside.js", 400), ("/board.js", 200),
                               ("/sub/inside.js", 200), ("/missing.js", 404)]:
            with self.subTest(path):
                status, headers, data = board.request("GET", path)
                self.assertEqual(status, expected, data)
                self.assertNotIn(b"root:hash", data)
                self.assertEqual(headers["X-Content-Type-Options"], "nosniff")
        _, headers, _ = board.request("GET", "/board.js")
        self.assertEqual(headers["Content-Type"], "text/javascript")
        self.assertIn("script-src 'self'", headers["Content-Security-Policy"])
        # A client that asks for a large file and reads nothing holds neither
        # the others nor the stop.
        with open(os.path.join(web, "huge.pack"), "wb") as f:
            f.truncate(64 << 20)
        sleepy = connect(board.port)
        sleepy.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        sleepy.sendall(b"GET /huge.pack HTTP/1.1\r\nHost: x\r\n\r\n")
        time.sleep(1)
        self.assertEqual(board.request("GET", "/board.js", timeout=10)[0], 200)
        # Many ranges: the whole file once, not each range.
        ranges = "bytes=" + ",".join(["0-"] * 2700)
        status, headers, data = board.request("GET", "/big.pack", headers={"Range": ranges})
        self.assertEqual((status, len(data)), (200, 100000))
        status, _, data = board.request("GET", "/big.pack", headers={"Range": "bytes=0-9"})
        self.assertEqual((status, data), (206, b"x" * 10))
        asked = time.monotonic()
        self.assertEqual(board.stop(), 0)
        self.assertLess(time.monotonic() - asked, 10)
        sleepy.close()


if __name__ == "__main__":
    unittest.main()
