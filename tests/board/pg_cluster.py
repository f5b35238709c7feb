"""A throwaway PostgreSQL cluster for the board's tests and benchmark: made
by initdb in its own temporary folder, listening on a free loopback port
(trust on loopback only) with its unix socket in that folder, and gone again
when stopped. As root, the server runs as `nobody`, as PostgreSQL requires.

The server is a direct child of this process that gets SIGQUIT (an
immediate stop) if this process dies first, so that no cluster outlives the
test that made it, whatever ends the test.

Used as a module (Cluster) or as a wrapper around a command:
    pg_cluster.py run -- COMMAND [ARG]...
runs COMMAND with DOROMOKA_TEST_POSTGRES set to a connection string of the
cluster's `postgres` database, and stops the cluster whatever COMMAND does;
its exit status is COMMAND's."""
import glob
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

USER = "doromoka"


def server_programs():
    """The bin folder of the newest PostgreSQL installed."""
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"),
                   key=lambda path: int(path.split("/")[4]) if path.split("/")[4].isdigit() else 0)
    if not found:
        raise RuntimeError("no PostgreSQL server under /usr/lib/postgresql "
                           "(scripts/deps.sh --test installs it)")
    return os.path.dirname(found[-1])


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Cluster:
    def __init__(self):
        self.bin = server_programs()
        self.folder = tempfile.mkdtemp(prefix="doromoka-pg-")
        self.data = os.path.join(self.folder, "data")
        self.port = free_port()
        self.server = None
        self.as_nobody = os.geteuid() == 0
        if self.as_nobody:
            os.chown(self.folder, 65534, 65534)
        try:
            self._run("initdb", "-D", self.data, "-U", USER, "--auth=trust", "-E", "UTF8",
                      "--locale=C.UTF-8", "--no-sync")
            with open(os.path.join(self.data, "pg_hba.conf"), "w") as hba:
                hba.write("local all all trust\n"
                          "host all all 127.0.0.1/32 trust\n")
            with open(os.path.join(self.data, "postgresql.conf"), "a") as conf:
                # A crash of the server process loses nothing written with
                # write(); fsync only guards against the machine going down,
                # which a throwaway cluster does not outlive anyway.
                conf.write(f"listen_addresses = '127.0.0.1'\nport = {self.port}\n"
                           f"unix_socket_directories = '{self.folder}'\n"
                           "fsync = off\nfull_page_writes = off\nshared_buffers = 16MB\n"
                           "max_connections = 100\nlogging_collector = off\n")
            self.start()
        except BaseException:
            self.destroy()
            raise

    def _as_owner(self, program, *args):
        command = [os.path.join(self.bin, program), *args]
        if self.as_nobody:
            command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                       "--pdeathsig=QUIT", *command]
        return command

    def _run(self, program, *args):
        done = subprocess.run(self._as_owner(program, *args), cwd=self.folder,
                              capture_output=True, text=True, timeout=120)
        if done.returncode != 0:
            raise RuntimeError(f"{program} failed: {done.stderr.strip()}")

    def url(self, database="postgres"):
        return f"postgresql://{USER}@127.0.0.1:{self.port}/{database}"

    def start(self, timeout=60):
        """Starts the server on its port and waits until it takes connections."""
        log = open(os.path.join(self.folder, "server.log"), "ab")
        preexec = None if self.as_nobody else _die_with_parent
        self.server = subprocess.Popen(self._as_owner("postgres", "-D", self.data),
                                       cwd=self.folder, stdout=log, stderr=log,
                                       preexec_fn=preexec)
        log.close()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.server.poll() is not None:
                raise RuntimeError("postgres ended at start-up: " + self.log_tail())
            ready = subprocess.run([os.path.join(self.bin, "pg_isready"), "-q", "-h",
                                    "127.0.0.1", "-p", str(self.port), "-U", USER],
                                   timeout=30)
            if ready.returncode == 0:
                return
            time.sleep(0.1)
        raise RuntimeError("postgres did not start: " + self.log_tail())

    def stop(self, immediate=False, timeout=60):
        """A fast (or immediate) shutdown, SIGKILL past `timeout`."""
        if self.server is None or self.server.poll() is not None:
            self.server = None
            return
        self.server.send_signal(signal.SIGQUIT if immediate else signal.SIGINT)
        try:
            self.server.wait(timeout)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()
        self.server = None

    def destroy(self):
        self.stop(immediate=True)
        shutil.rmtree(self.folder, ignore_errors=True)

    def log_tail(self):
        try:
            with open(os.path.join(self.folder, "server.log"), errors="replace") as log:
                return log.read()[-2000:]
        except OSError:
            return ""

    def sql(self, statement, database="postgres"):
        """The rows of one statement, as lists of strings (psql, unaligned)."""
        done = subprocess.run([os.path.join(self.bin, "psql"), "-X", "-q", "-A", "-t", "-F",
                               "\t", "-v", "ON_ERROR_STOP=1", "-d", self.url(database), "-c",
                               statement], capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            raise RuntimeError(f"psql: {done.stderr.strip()}")
        return [line.split("\t") for line in done.stdout.splitlines() if line]

    def new_database(self):
        """A new empty database; its connection string."""
        name = "board_" + os.urandom(6).hex()
        self.sql(f"CREATE DATABASE {name}")
        return self.url(name)


def _die_with_parent():
    import ctypes
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGQUIT)  # PR_SET_PDEATHSIG


def main(argv):
    if len(argv) < 3 or argv[0] != "run" or argv[1] != "--":
        print("usage: pg_cluster.py run -- COMMAND [ARG]...", file=sys.stderr)
        return 2
    cluster = Cluster()
    # A signal ends the wrapper through the finally below, cluster and all.
    for each in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(each, lambda number, frame: sys.exit(128 + number))
    try:
        environment = dict(os.environ, DOROMOKA_TEST_POSTGRES=cluster.url())
        child = subprocess.Popen(argv[2:], env=environment)
        try:
            return child.wait()
        finally:
            if child.poll() is None:
                child.terminate()
                child.wait()
    finally:
        cluster.destroy()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
