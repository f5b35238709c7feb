"""Debian's nginx in front of doromoka-board on 127.0.0.1, with the site the
package ships (data/board/nginx-doromoka-board.conf), its addresses and
certificate changed for the test: TLS, the board's answers through it, the
best runs cached for a second, nginx's own request limits. Skipped when
nginx is not installed (scripts/deps.sh --test installs it)."""
import http.client
import json
import os
import re
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board_server import Board  # noqa: E402

BOARD = os.environ["DOROMOKA_BOARD"]
HERE = os.path.dirname(os.path.abspath(__file__))
SITE = os.path.join(HERE, "..", "..", "data", "board", "nginx-doromoka-board.conf")
NGINX = shutil.which("nginx") or "/usr/sbin/nginx"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def standing_still(seed):
    return f"# seed: {seed}\n2\n1 Z\n2\n1 Z\n5410\n"


@unittest.skipUnless(os.access(NGINX, os.X_OK), "nginx is not installed")
class BehindNginx(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        os.chmod(self.folder, 0o755)  # nginx's workers read and write in it
        self.board = Board(BOARD, os.path.join(self.folder, "board.sqlite"), "--verifiers", "1",
                           "--behind-proxy", "--rate-limit", "1000")
        key, cert = os.path.join(self.folder, "key.pem"), os.path.join(self.folder, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-subj", "/CN=localhost", "-keyout", key, "-out", cert],
                       check=True, capture_output=True, timeout=60)
        self.https, self.http = free_port(), free_port()
        with open(SITE) as f:
            site = f.read()
        # The shipped site, on this test's addresses.
        site = re.sub(r"server 127\.0\.0\.1:8001 [^;]*;", f"server 127.0.0.1:{self.board.port};",
                      site)
        site = re.sub(r"\n\s*server 127\.0\.0\.1:8002[^;]*;", "", site)
        site = re.sub(r"\n\s*listen \[::\]:\d+[^;]*;", "", site)
        site = site.replace("listen 443 ssl", f"listen 127.0.0.1:{self.https} ssl")
        site = site.replace("listen 80;", f"listen 127.0.0.1:{self.http};")
        site = re.sub(r"ssl_certificate [^;]*;", f"ssl_certificate {cert};", site)
        site = re.sub(r"ssl_certificate_key [^;]*;", f"ssl_certificate_key {key};", site)
        site = site.replace("/var/cache/nginx/doromoka-board", os.path.join(self.folder, "cache"))
        self.assertIn(f"127.0.0.1:{self.board.port}", site)
        temp = os.path.join(self.folder, "temp")
        os.mkdir(temp)
        os.chmod(temp, 0o777)
        conf = os.path.join(self.folder, "nginx.conf")
        with open(conf, "w") as f:
            f.write(f"""daemon off;
worker_processes 1;
pid {self.folder}/nginx.pid;
error_log {self.folder}/error.log warn;
events {{ worker_connections 256; }}
http {{
    access_log off;
    client_body_temp_path {temp}/body;
    proxy_temp_path {temp}/proxy;
    fastcgi_temp_path {temp}/fastcgi;
    uwsgi_temp_path {temp}/uwsgi;
    scgi_temp_path {temp}/scgi;
{site}
}}
""")
        self.nginx = subprocess.Popen([NGINX, "-p", self.folder, "-c", conf, "-e",
                                       os.path.join(self.folder, "error.log")],
                                      stderr=subprocess.PIPE)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", self.https), timeout=1).close()
                break
            except OSError:
                if self.nginx.poll() is not None:
                    raise AssertionError(self.nginx.stderr.read().decode())
                time.sleep(0.05)
        self.tls = ssl.create_default_context()
        self.tls.check_hostname = False
        self.tls.verify_mode = ssl.CERT_NONE

    def tearDown(self):
        if self.nginx.poll() is None:
            self.nginx.send_signal(signal.SIGQUIT)
            try:
                self.nginx.wait(30)
            except subprocess.TimeoutExpired:
                self.nginx.kill()
                self.nginx.wait()
        self.nginx.stderr.close()
        self.board.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def request(self, method, path, body=None, headers=None):
        connection = http.client.HTTPSConnection("127.0.0.1", self.https, context=self.tls,
                                                 timeout=120)
        try:
            connection.request(method, path, body=body, headers=headers or {})
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()

    def test_the_board_behind_nginx(self):
        status, headers, data = self.request("GET", "/api/daily")
        self.assertEqual(status, 200, data)
        self.assertEqual(headers["X-Content-Type-Options"], "nosniff")
        self.assertIn("Strict-Transport-Security", headers)
        # Plain HTTP is sent to HTTPS.
        plain = http.client.HTTPConnection("127.0.0.1", self.http, timeout=30)
        plain.request("GET", "/api/daily")
        answer = plain.getresponse()
        self.assertEqual(answer.status, 301)
        self.assertTrue(answer.getheader("Location").startswith("https://"))
        plain.close()

        # The best runs are asked of the board once a second at most.
        first = self.request("GET", "/api/scores")
        self.assertEqual(first[0], 200)
        status, answer = self.request("POST", "/api/runs", json.dumps(
            {"name": "nginx", "keys": standing_still(700)}),
            {"Content-Type": "application/json"})[0:2]
        self.assertEqual(status, 201)
        cached = self.request("GET", "/api/scores")
        self.assertEqual(cached[1]["X-Cache-Status"], "HIT")
        self.assertEqual(json.loads(cached[2]), json.loads(first[2]))
        # A second later (nginx counts in whole seconds) it asks again.
        time.sleep(2.1)
        fresh = self.request("GET", "/api/scores")
        self.assertNotEqual(fresh[1]["X-Cache-Status"], "HIT", fresh[1])
        self.assertEqual([s["name"] for s in json.loads(fresh[2])["scores"]], ["nginx"])

        # nginx's own limits: a body too large, a method the files do not take.
        self.assertEqual(self.request("POST", "/api/runs", "x" * (400 << 10))[0], 413)
        self.assertEqual(self.request("DELETE", "/index.html")[0], 403)
        # The board's limit counts the player's address, which nginx forwards.
        with open(self.board.log_path, "rb") as log:
            self.assertIn(b"POST /api/runs 201", log.read())


if __name__ == "__main__":
    unittest.main()
