"""The sign-in page on a first start, in Zorvik and in the peers, round by round in turn: the phases
up to the painted page, memory 5 s after the paint, CPU while the page sits idle."""
import subprocess
import sys
import threading
import time

import procs
from frames import Recorder
from screen import Screen
from sizing_wm import place

WIDTH, HEIGHT = 320, 600  # the window "login"
MEMORY_AFTER_PAINT = 5.0
# Idle counts from here on: a page just painted still compiles, collects and settles its start-up.
IDLE_AFTER_PAINT = 12.0


class WindowManager:
    """The bench's sizing window manager, with the times at which it mapped windows."""

    def __init__(self, here, width, height):
        self.proc = subprocess.Popen([sys.executable, f"{here}/sizing_wm.py", str(width), str(height)],
                                     stdout=subprocess.PIPE, text=True)
        if self.proc.stdout.readline().strip() != "sizing-wm ready":
            raise RuntimeError("the bench's window manager did not start")
        self.maps = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            parts = line.split()
            if parts and parts[0] == "map":
                self.maps.append(float(parts[1]))

    def first_map_after(self, t0):
        return next((t for t in self.maps if t >= t0), None)

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def rect_on_screen():
    """The rectangle the window manager gives every window: centred."""
    screen = Screen()
    try:
        width, height = screen.size()
    finally:
        screen.close()
    left, top = place(width, height, WIDTH, HEIGHT)
    return left, top, WIDTH, HEIGHT


def fcp_and_commit(run):
    """Zorvik's test shell only: seconds from start to the committed load and to the page's first
    contentful paint (the page's clock is tied to ours at the moment its answer arrives)."""
    sh = run.shell
    committed = sh.wait(type="load", label="login", phase="committed", timeout=60)["ms"] / 1000 - run.t0
    value = sh.eval("login", """const e = performance.getEntriesByName('first-contentful-paint')[0];
      return [performance.now(), e ? e.startTime : null]""")
    answered = time.monotonic()
    fcp = None if value[1] is None else answered - (value[0] - value[1]) / 1000 - run.t0
    return committed, fcp


def one_run(program, url, wm, rect, idle_seconds, phases_only=False, after=None, warm_up=False):
    """Starts the program on the sign-in page and measures it; returns a dict of figures. A warm-up
    run only waits for the page to settle (its figures are not kept)."""
    out = {}
    with Recorder(rect) as rec:
        run = program.start(url) if url is not None else program.start()
        try:
            settled = rec.wait_settled(quiet=1.0, at_least=3.6, timeout=45)
        except Exception:
            settled = False
        rec.stop()
        startup_cpu = procs.cpu_by_process(run.pids())
    try:
        if warm_up:
            return out
        out["startup cpu"] = sum(startup_cpu.values())
        for (pid, name), sec in startup_cpu.items():
            out["cpu " + name] = out.get("cpu " + name, 0) + sec
        t0 = run.t0
        out["settled"] = settled
        first, painted = rec.first_frame(), rec.painted()
        out["first frame"] = first - t0 if first else None
        out["painted"] = painted - t0 if painted else None
        mapped = wm.first_map_after(t0)
        out["mapped"] = mapped - t0 if mapped else None
        out["web process"] = run.web_process_up(program.is_web)
        if run.shell is not None and phases_only:
            out["committed"], out["fcp"] = fcp_and_commit(run)
        if after:
            out.update(after(run))
        if not phases_only and painted:
            delay = painted + MEMORY_AFTER_PAINT - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            total, _ = procs.memory(run.pids())
            out["pss"], out["private"], out["private dirty"] = total["pss"], total["private"], total["private dirty"]
            delay = painted + IDLE_AFTER_PAINT - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            out["idle"], out["idle by process"] = procs.idle(run.pids, idle_seconds)
    finally:
        program.stop(run)
    return out
