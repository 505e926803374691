#!/usr/bin/env python3
# `make demo` (scripts/demo.sh) as an operator runs it: the shipped program opens its window "main"
# signed in to the demo server, in a home folder of the demo's own; Ctrl-C, and in a second run the
# tray's "退出", stops the program, the server and everything they started, and the folder goes.
import json, os, signal, subprocess, sys, time, urllib.request
REPO = os.environ["ZORVIK_REPO_DIR"]
sys.path.insert(0, os.path.join(REPO, "tests/shell/lib"))
from zshell import alive, click, until, visible_windows, check
from process_tree import Lines, descendants, environ, exe

ZORVIK = os.path.realpath(os.environ["ZORVIK_BIN"])


class Demo:
    """scripts/demo.sh in a session of its own, as a terminal would run it (Ctrl-C not ignored)."""

    def __init__(self):
        self.proc = subprocess.Popen(["bash", "scripts/demo.sh"], cwd=REPO, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True, start_new_session=True,
                                     preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        self.out = Lines(self.proc.stdout)
        try:
            self.url = self.out.wait_for("Demo server:", 240).split()[2]
        except AssertionError:
            self.kill()
            raise

    def journal(self):
        with urllib.request.urlopen(self.url + "/__fixture/journal", timeout=10) as r:
            return json.load(r)

    def program(self):
        found = [p for p in descendants(self.proc.pid) if exe(p) == ZORVIK]
        return found[0] if found else None

    def finish(self, timeout=90):
        return self.proc.wait(timeout)

    def kill(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            self.proc.wait(30)


def signed_in(demo):
    """Waits until the program shows its window "main" signed in; returns the program's pid and
    every process started under the demo by then."""
    pid = until(demo.program, "the program", timeout=120)
    env = environ(pid)
    check(env["HOME"].startswith("/tmp/zorvik-demo.") and env["HOME"] != os.environ.get("HOME"), env["HOME"])
    check(env["XDG_DATA_HOME"].startswith(env["HOME"]), env["XDG_DATA_HOME"])
    # The window "main" (1000 x 800) asked the server for the user's menus with a token.
    until(lambda: any(e["path"].endswith("/admin/base/comm/permmenu") and e["authorization"] for e in demo.journal()),
          "the menus of the signed-in user", timeout=120)
    until(lambda: [w for w in visible_windows(pid) if w["width"] == 1000], "the window main", timeout=60)
    folder = os.path.dirname(env["HOME"])
    return pid, folder, descendants(demo.proc.pid)


def all_gone(demo, started, folder):
    left = {p: n for p, n in started.items() if alive(p)}
    check(not left, f"still running after the demo ended: {left}")
    check(not os.path.exists(folder), f"{folder} left behind")
    check("node" in started.values(), f"no server among {started}")


# Ctrl-C in the terminal: SIGINT to the demo's process group.
demo = Demo()
try:
    pid, folder, started = signed_in(demo)
    os.killpg(demo.proc.pid, signal.SIGINT)
    check(demo.finish() == 130, 'demo.finish() == 130')
    until(lambda: not any(alive(p) for p in started), "the demo's processes to end", timeout=30)
    all_gone(demo, started, folder)
finally:
    demo.kill()

# The tray's "退出": the program ends with 0 and takes the server along.
demo = Demo()
try:
    pid, folder, started = signed_in(demo)
    icon = until(lambda: [w for w in visible_windows(pid) if w["width"] <= 48 and w["height"] <= 48], "the tray icon", timeout=60)[0]

    def menu():
        for w in visible_windows(pid):
            if w["id"] != icon["id"] and w["height"] < 100 and 20 < w["width"] < 400:
                return w
        return None

    def right_click_opens_menu():
        click(icon["x"] + icon["width"] // 2, icon["y"] + icon["height"] // 2, 3)
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            if menu():
                return menu()
            time.sleep(0.3)
        return None

    m = until(right_click_opens_menu, "the tray menu", timeout=60, step=0)
    click(m["x"] + m["width"] // 2, m["y"] + m["height"] // 2, 1)
    check(demo.finish() == 0, demo.out.text())
    until(lambda: not any(alive(p) for p in started), "the demo's processes to end", timeout=30)
    all_gone(demo, started, folder)
finally:
    demo.kill()
print("ok")
