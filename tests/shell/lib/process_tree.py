"""The processes a script started, read from /proc: for tests that check that nothing a script
started is left running once it ends."""
import os
import threading
import time


def descendants(pid):
    """Every process below `pid` (by parent links), as {pid: command name}."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        name, rest = stat[stat.index("(") + 1:stat.rindex(")")], stat[stat.rindex(")") + 2:].split()
        children.setdefault(int(rest[1]), []).append((int(entry), name))
    out, todo = {}, [pid]
    while todo:
        for child, name in children.get(todo.pop(), []):
            out[child] = name
            todo.append(child)
    return out


def exe(pid):
    """The real path of a process's executable, or "" when it is gone."""
    try:
        return os.path.realpath(f"/proc/{pid}/exe")
    except OSError:
        return ""


def environ(pid):
    """A process's environment."""
    with open(f"/proc/{pid}/environ", "rb") as f:
        return dict(e.split("=", 1) for e in f.read().decode(errors="replace").split("\0") if "=" in e)


class Lines:
    """The lines a process writes, read on a thread of their own, so that waiting for one of them
    has a deadline even when the process goes quiet."""

    def __init__(self, stream):
        self.lines = []
        self.closed = False
        self._cond = threading.Condition()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            with self._cond:
                self.lines.append(line)
                self._cond.notify_all()
        with self._cond:
            self.closed = True
            self._cond.notify_all()

    def wait_for(self, text, timeout):
        """The first line that contains `text`; fails with everything read when none comes."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                found = next((line for line in self.lines if text in line), None)
                if found is not None:
                    return found
                left = deadline - time.monotonic()
                if self.closed or left <= 0:
                    raise AssertionError(f"no line with {text!r} within {timeout}s:\n" + "".join(self.lines))
                self._cond.wait(left)

    def text(self):
        with self._cond:
            return "".join(self.lines)
