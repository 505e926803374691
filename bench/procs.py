"""Process trees read from /proc: who belongs to a program, the CPU time they used, their memory,
when their web process started."""
import ctypes
import os
import signal
import time

_TICK = os.sysconf("SC_CLK_TCK")
_PR_SET_CHILD_SUBREAPER = 36
_libc = ctypes.CDLL(None, use_errno=True)


def become_subreaper():
    """For preexec_fn: the started program adopts its orphaned descendants (daemonised helpers stay
    in its tree instead of moving to init)."""
    _libc.prctl(_PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def _stat(pid):
    with open(f"/proc/{pid}/stat") as f:
        text = f.read()
    name = text[text.index("(") + 1:text.rindex(")")]
    return name, text[text.rindex(")") + 2:].split()


def tree(root):
    """The PIDs of `root` and all its descendants that are alive now."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            _, fields = _stat(entry)
        except (OSError, ValueError):
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def cpu_by_process(pids):
    """{(pid, name): CPU seconds} of each process itself."""
    out = {}
    for pid in pids:
        try:
            name, f = _stat(pid)
        except (OSError, ValueError):
            continue
        out[(pid, name)] = (int(f[11]) + int(f[12])) / _TICK
    return out


def memory(pids):
    """Memory of the processes in MiB: {"pss", "private", "private dirty"}, and {pid: (name, pss,
    private)}. Private counts clean pages of files too, which are private only while no other
    process maps them (a library no other program on the machine has loaded just then); private
    dirty is the memory that is the program's own whatever else runs."""
    total = {"pss": 0.0, "private": 0.0, "private dirty": 0.0}
    each = {}
    for pid in pids:
        values = {}
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    parts = line.split()
                    if len(parts) >= 2 and parts[0].endswith(":"):
                        values[parts[0][:-1]] = int(parts[1])
            name, _ = _stat(pid)
        except (OSError, ValueError):
            continue
        pss = values.get("Pss", 0) / 1024
        private = (values.get("Private_Clean", 0) + values.get("Private_Dirty", 0)) / 1024
        total["pss"] += pss
        total["private"] += private
        total["private dirty"] += values.get("Private_Dirty", 0) / 1024
        each[pid] = (name, pss, private)
    return total, each


def idle(pids_now, seconds):
    """CPU seconds per second over `seconds` in which nothing is done to a program, whole tree and
    by process name: `pids_now()` gives its tree, asked before and after (processes that start
    meanwhile count in full)."""
    before = pids_now()
    c0 = cpu_by_process(before)
    w0 = time.monotonic()
    time.sleep(seconds)
    c1 = cpu_by_process(set(before) | set(pids_now()))
    wall = time.monotonic() - w0
    by_name = {}
    for (pid, name), sec in c1.items():
        by_name[name] = by_name.get(name, 0.0) + (sec - c0.get((pid, name), 0.0)) / wall
    return sum(by_name.values()), by_name


def cmdline(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace")
    except OSError:
        return ""


def boottime():
    """Now on the clock /proc start times count on (seconds since boot)."""
    return time.clock_gettime(time.CLOCK_BOOTTIME)


def started_at(pid):
    """When a process started, in seconds since boot (the kernel keeps it in clock ticks)."""
    _, f = _stat(pid)
    return int(f[19]) / _TICK


def kill_tree(pids):
    """Ends the given processes (a program's tree, found before) by their PIDs."""
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
