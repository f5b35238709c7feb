"""A doromoka-board started for one test: a temporary database (an SQLite
file, or a PostgreSQL database with log_path naming the log), a free port on
127.0.0.1 (the board picks it and names it), and bounded waits."""
import http.client
import json
import os
import re
import signal
import subprocess
import tempfile
import time
import unittest


class Board:
    def __init__(self, program, database, *extra, web=None, log_path=None):
        self.program = program
        self.database = database
        self.log_path = log_path or database + ".log"
        args = [program, "--listen", "127.0.0.1:0", "--database", database, *extra]
        if web:
            args += ["--web", web]
        self.log = open(self.log_path, "ab")
        self.start_offset = self.log.tell()
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=self.log)
        self.port = self._await_port(60)

    def _await_port(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            with open(self.log_path, "rb") as log:
                log.seek(self.start_offset)
                found = re.search(rb"listening on http://127\.0\.0\.1:(\d+)/", log.read())
            if found:
                return int(found.group(1))
            if self.process.poll() is not None:
                raise AssertionError(f"the board ended at start-up: {self.log_text()}")
            time.sleep(0.05)
        raise AssertionError("the board did not start listening")

    def log_text(self):
        with open(self.log_path, "rb") as log:
            return log.read().decode(errors="replace")

    def request(self, method, path, body=None, headers=None, timeout=180):
        """(status, headers, body bytes)."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        try:
            if isinstance(body, (dict, list)):
                body = json.dumps(body)
            connection.request(method, path, body=body, headers=headers or {})
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()

    def json(self, method, path, body=None):
        status, _, data = self.request(method, path, body)
        return status, json.loads(data)

    def submit(self, name, keys):
        return self.json("POST", "/api/runs", {"name": name, "keys": keys})

    def workers(self):
        """The process ids of the board's verifier processes."""
        children = []
        for task in os.listdir(f"/proc/{self.process.pid}/task"):
            try:
                with open(f"/proc/{self.process.pid}/task/{task}/children") as listed:
                    children += [int(pid) for pid in listed.read().split()]
            except FileNotFoundError:
                pass
        return children

    def stop(self, timeout=60):
        """SIGTERM, then a bounded wait (SIGKILL past it); the exit status."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        return self.process.returncode

    def kill(self):
        self.process.kill()
        self.process.wait()
        self.log.close()


class BoardsTest(unittest.TestCase):
    """A test with a temporary folder and the boards it starts (in
    self.boards), each killed at the end if it still runs."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.boards = []

    def tearDown(self):
        for board in self.boards:
            if board.process.poll() is None:
                board.kill()
            board.log.close()
        self.folder.cleanup()
