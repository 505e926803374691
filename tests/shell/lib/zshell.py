#!/usr/bin/env python3
"""Drives the Zorvik test shell from X11 tests: start it with private home and data folders, wait
for the lines it prints, send control commands, click with xdotool. Standard library only.

Tests use the Shell class (see README.md).
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

EVENT = "ZORVIK_EVENT "
REPLY = "ZORVIK_REPLY "


class ShellError(Exception):
    pass


def read_lines(log_path):
    try:
        with open(log_path, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def matches(event, want):
    for key, value in want.items():
        if key not in event:
            return False
        got = event[key]
        if isinstance(value, str) and not isinstance(got, str):
            got = json.dumps(got)
        if got != value:
            return False
    return True


def wait_event(log_path, want, timeout=30.0, since=0, pid=None):
    """Returns the first event at line index >= since whose members equal `want`."""
    deadline = time.monotonic() + timeout
    while True:
        lines = read_lines(log_path)
        for line in lines[since:]:
            if line.startswith(EVENT):
                try:
                    ev = json.loads(line[len(EVENT):])
                except ValueError:
                    continue
                if matches(ev, want):
                    return ev
        if pid is not None and not alive(pid):
            raise ShellError(f"shell exited while waiting for {want}")
        if time.monotonic() > deadline:
            raise ShellError(f"timed out after {timeout}s waiting for event {want}")
        time.sleep(0.05)  # polling a file; the wait itself is bounded by the deadline


def wait_reply(log_path, cid, timeout=30.0, pid=None):
    deadline = time.monotonic() + timeout
    while True:
        for line in read_lines(log_path):
            if line.startswith(REPLY):
                try:
                    rep = json.loads(line[len(REPLY):])
                except ValueError:
                    continue
                if rep.get("id") == cid:
                    return rep
        if pid is not None and not alive(pid):
            raise ShellError(f"shell exited before answering command {cid}")
        if time.monotonic() > deadline:
            raise ShellError(f"timed out after {timeout}s waiting for the reply to command {cid}")
        time.sleep(0.02)


def ip(*args):
    subprocess.run(["ip", *args], check=True)


def add_netns(name):
    """Makes the network namespace `name` for a test's own hosts; a machine that cannot (no root,
    no iproute2) fails the test with the reason."""
    try:
        ip("netns", "add", name)
    except (subprocess.CalledProcessError, FileNotFoundError) as e:
        print(f"cannot create a network namespace here ({e}); this test needs root and iproute2", file=sys.stderr)
        sys.exit(1)


def stop_process(proc, timeout=10):
    """Stops a helper process started by a test: terminate, then kill if it lingers."""
    if proc is None:
        return
    proc.terminate()
    try:
        proc.wait(timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    try:  # a zombie child counts as gone
        with open(f"/proc/{pid}/stat") as f:
            return f.read().split(") ")[-1][0] != "Z"
    except OSError:
        return False


def png_pixels(path):
    """Decodes an 8-bit RGB or RGBA, non-interlaced PNG (as the shell writes them):
    returns (width, height, channels, rows) with rows a list of bytes objects."""
    import struct
    import zlib
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ShellError(f"{path} is not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                raise ShellError(f"{path}: unsupported PNG format")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        ftype, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if ftype == 1:
                line[x] = (line[x] + a) & 255
            elif ftype == 2:
                line[x] = (line[x] + b) & 255
            elif ftype == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif ftype == 4:
                p_ = a + b - c
                pa, pb, pc = abs(p_ - a), abs(p_ - b), abs(p_ - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def png_colours(path, step=4):
    """Number of distinct colours in a PNG, sampling every `step`-th pixel of every `step`-th row."""
    width, height, channels, rows = png_pixels(path)
    seen = set()
    for row in rows[::step]:
        for x in range(0, width, step):
            seen.add(row[x * channels:x * channels + 3])
    return len(seen)


def visible_windows(pid):
    """The visible X windows of process `pid`: a list of {id, x, y, width, height}."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True)
    found = []
    for wid in out.stdout.split():
        geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True, text=True)
        values = dict(line.split("=", 1) for line in geo.stdout.split() if "=" in line)
        if {"X", "Y", "WIDTH", "HEIGHT"} <= values.keys():
            found.append({"id": wid, "x": int(values["X"]), "y": int(values["Y"]),
                          "width": int(values["WIDTH"]), "height": int(values["HEIGHT"])})
    return found


def check(condition, what="check failed"):
    """Fails the test with `what` unless `condition` holds; returns the condition. The tests check
    with this rather than assert statements, which Python drops under -O or PYTHONOPTIMIZE."""
    if not condition:
        raise AssertionError(what)
    return condition


def until(predicate, what, timeout=30.0, step=0.1):
    """Polls `predicate` until it returns a true value (returned), or fails naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise ShellError(f"timed out waiting for {what}")
        time.sleep(step)


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def pointer_at():
    """The pointer's position on the screen, as (x, y)."""
    out = subprocess.run(["xdotool", "getmouselocation", "--shell"], check=True,
                         capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"])


def click(x, y, button=1, hold_ms=0):
    # "mousemove --sync" waits for the pointer to move: to the spot it is already on, it waits
    # about 15 s for nothing (a wheel turned several times over one spot, say).
    if pointer_at() != (int(x), int(y)):
        xdotool("mousemove", "--sync", int(x), int(y))
    if hold_ms:
        xdotool("mousedown", button)
        time.sleep(hold_ms / 1000.0)
        xdotool("mouseup", button)
    else:
        xdotool("click", button)


class Shell:
    """One running test shell with its own HOME and XDG folders under a temporary directory."""

    def __init__(self, binary=None, env=None, prefix=None, workdir=None):
        self.binary = binary or os.environ.get("ZORVIK_TEST_BIN")
        if not self.binary:
            raise ShellError("ZORVIK_TEST_BIN is not set")
        self.dir = workdir or tempfile.mkdtemp(prefix="zorvik-shell.")
        self.own_dir = workdir is None
        self.home = os.path.join(self.dir, "home")
        for sub in ("", ".config", ".local/share", ".cache", "runtime"):
            os.makedirs(os.path.join(self.home, sub), exist_ok=True)
        os.chmod(os.path.join(self.home, "runtime"), 0o700)
        self.log = os.path.join(self.dir, "stdout.log")
        self.err = os.path.join(self.dir, "stderr.log")
        self.fifo = os.path.join(self.dir, "control")
        if not os.path.exists(self.fifo):
            os.mkfifo(self.fifo)
        e = dict(os.environ)
        e.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                 XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                 XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                 XDG_RUNTIME_DIR=os.path.join(self.home, "runtime"))
        e.update(env or {})
        # Hold the fifo open for writing ourselves so the shell never sees end of input early.
        self._rfd = os.open(self.fifo, os.O_RDONLY | os.O_NONBLOCK)
        self._wfd = os.open(self.fifo, os.O_WRONLY)
        os.set_blocking(self._rfd, True)
        out = open(self.log, "w")
        err = open(self.err, "w")
        argv = (prefix or []) + [self.binary]
        self.proc = subprocess.Popen(argv, stdin=self._rfd, stdout=out, stderr=err, env=e, cwd=self.dir)
        os.close(self._rfd)
        out.close()
        err.close()

    @property
    def pid(self):
        return self.proc.pid

    def lines(self):
        return read_lines(self.log)

    def mark(self):
        return len(self.lines())

    def wait(self, timeout=30.0, since=0, **want):
        return wait_event(self.log, want, timeout, since, self.pid)

    def cmd(self, cmd, timeout=30.0, **args):
        cid = time.time_ns()
        os.write(self._wfd, (json.dumps(dict(args, cmd=cmd, id=cid)) + "\n").encode())
        rep = wait_reply(self.log, cid, timeout, self.pid)
        if not rep.get("ok"):
            raise ShellError(f"command {cmd} failed: {rep.get('error')}")
        return rep.get("value")

    def start_login(self, timeout=60.0):
        """The usual opening: waits for the window "login" (no store file) to be mapped and its page
        loaded; returns the window-mapped event."""
        mapped = self.wait(type="window-mapped", label="login", timeout=timeout)
        self.wait(type="load", label="login", phase="finished", timeout=timeout)
        return mapped

    def eval(self, window, js, timeout=30.0):
        """Runs `js` as the body of an async function in the window's page; returns its JSON value."""
        return self.cmd("eval", timeout=timeout, window=window, js=js)

    def stderr(self):
        with open(self.err, encoding="utf-8", errors="replace") as f:
            return f.read()

    def exit_code(self, timeout=20.0):
        return self.proc.wait(timeout)

    def stop(self, timeout=10.0):
        """Asks the shell to quit, then ends it by PID if it does not; returns its exit code."""
        if self.proc.poll() is None:
            try:
                os.write(self._wfd, (json.dumps({"cmd": "quit", "id": 0}) + "\n").encode())
                self.proc.wait(timeout)
            except (OSError, subprocess.TimeoutExpired):
                self.proc.send_signal(signal.SIGTERM)
                try:
                    self.proc.wait(5)
                except subprocess.TimeoutExpired:
                    self.proc.kill()
                    self.proc.wait()
        try:
            os.close(self._wfd)
        except OSError:
            pass
        return self.proc.returncode

    def cleanup(self):
        self.stop()
        if self.own_dir and not os.environ.get("ZORVIK_KEEP_TMP"):
            shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if exc[0] is not None:
            sys.stderr.write("---- shell stdout ----\n" + "\n".join(self.lines()[-80:]) + "\n")
            sys.stderr.write("---- shell stderr ----\n" + self.stderr()[-6000:] + "\n")
        self.cleanup()
