"""Tray tests' own desktop pieces: a private D-Bus session bus, a virtual display without any tray
host, and a StatusNotifier watcher and host (the probe program status_host_probe) that reads an
item's properties and menu and clicks it the way a panel does. Everything here is started by the
test and stopped by its PID. Standard library only."""
import contextlib
import json
import os
import subprocess
import tempfile
import threading
import time
import shutil

from zshell import ShellError, stop_process


def _read_first_line(proc, what, timeout=20):
    """The first line `proc` writes to its standard output, waited for on a thread (bounded)."""
    got = []
    reader = threading.Thread(target=lambda: got.append(proc.stdout.readline()), daemon=True)
    reader.start()
    reader.join(timeout)
    if not got or not got[0].strip():
        stop_process(proc)
        raise ShellError(f"{what} did not start")
    return got[0].strip()


@contextlib.contextmanager
def private_bus():
    """A D-Bus session bus of the test's own on a path socket; yields its address."""
    tmp = tempfile.mkdtemp(prefix="zorvik-bus.")
    proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                             f"--address=unix:path={tmp}/bus", "--print-address=1"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        yield _read_first_line(proc, "dbus-daemon")
    finally:
        stop_process(proc)
        shutil.rmtree(tmp, ignore_errors=True)


@contextlib.contextmanager
def bare_display():
    """A virtual display of the test's own with no tray host and no window manager; yields its
    name (":N")."""
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    try:
        with os.fdopen(r) as f:
            number = _read_fd_line(f, proc)
        yield f":{number}"
    finally:
        stop_process(proc)


def _read_fd_line(f, proc, timeout=20):
    got = []
    reader = threading.Thread(target=lambda: got.append(f.readline()), daemon=True)
    reader.start()
    reader.join(timeout)
    if not got or not got[0].strip():
        stop_process(proc)
        raise ShellError("Xvfb did not start")
    return got[0].strip()


def probe_binary():
    build = os.environ.get("ZORVIK_BUILD_DIR")
    if not build:
        raise ShellError("ZORVIK_BUILD_DIR is not set")
    return os.path.join(build, "platform", "status_host_probe")


class StatusHost:
    """The watcher and host on the bus at `address`. `wait(type=...)` waits for a line it printed;
    `request(line)` sends a command and returns its reply."""

    def __init__(self, address, has_host=True):
        argv = [probe_binary()] + ([] if has_host else ["--no-host"])
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address)
        self.proc = subprocess.Popen(argv, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.lines = []
        self._cond = threading.Condition()
        self._used = 0  # replies already handed out
        threading.Thread(target=self._read, daemon=True).start()
        self.wait(type="ready")

    def _read(self):
        for line in self.proc.stdout:
            try:
                msg = json.loads(line)
            except ValueError:
                continue
            with self._cond:
                self.lines.append(msg)
                self._cond.notify_all()
        with self._cond:
            self._cond.notify_all()

    def _find(self, want, start):
        for i in range(start, len(self.lines)):
            if all(self.lines[i].get(k) == v for k, v in want.items()):
                return i
        return None

    def wait(self, timeout=60, **want):
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                i = self._find(want, 0)
                if i is not None:
                    return self.lines[i]
                if self.proc.poll() is not None:
                    raise ShellError(f"the status host ended while waiting for {want}: {self.lines[-3:]}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise ShellError(f"timed out waiting for {want} from the status host: {self.lines[-3:]}")
                self._cond.wait(left)

    def request(self, line, timeout=30):
        """Sends one command; returns its reply ({ok, value} or {ok: false, error})."""
        cmd = line.split()[0] if line.split()[0] != "call" else " ".join(line.split()[:2])
        with self._cond:
            start = len(self.lines)
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                i = self._find({"type": "reply", "cmd": cmd}, start)
                if i is not None:
                    return self.lines[i]
                left = deadline - time.monotonic()
                if left <= 0 or self.proc.poll() is not None:
                    raise ShellError(f"no reply to {line!r} from the status host")
                self._cond.wait(left)

    def stop(self):
        stop_process(self.proc)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
