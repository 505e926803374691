#!/usr/bin/env python3
# `make run` (scripts/run.sh) on a machine without a display: it names the virtual display it
# starts, the screenshot command it prints shows the program's window, and the display with its
# helpers stops when the program ends (by itself, or by Ctrl-C in the terminal).
import os, shlex, signal, subprocess, sys, tempfile, time
REPO = os.environ["ZORVIK_REPO_DIR"]
sys.path.insert(0, os.path.join(REPO, "tests/shell/lib"))
from zshell import alive, until, check
from process_tree import Lines, descendants, exe

ZORVIK = os.path.realpath(os.environ["ZORVIK_BIN"])


def start(tmp):
    home = os.path.join(tmp, "home")
    os.makedirs(home, exist_ok=True)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_CONFIG_HOME=os.path.join(home, ".config"))
    proc = subprocess.Popen(["bash", "scripts/run.sh"], cwd=REPO, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, start_new_session=True,
                            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    out = Lines(proc.stdout)
    try:
        named = out.wait_for("virtual display", 60)
        look = out.wait_for("Look at it:", 10).split("Look at it:", 1)[1].split("(")[0].strip()
    except AssertionError:
        os.killpg(proc.pid, signal.SIGTERM)
        raise
    display = named.split("virtual display ", 1)[1].split()[0]
    return proc, display, look


def run_until_ended(ending):
    with tempfile.TemporaryDirectory() as tmp:
        proc, display, look = start(tmp)
        try:
            check(display.startswith(":") and display != os.environ.get("DISPLAY"), display)
            pid = until(lambda: next((p for p in descendants(proc.pid) if exe(p) == ZORVIK), None), "the program")
            started = descendants(proc.pid)
            # The printed command, as an operator would run it, shows the window "login" (320 x 600,
            # centred): its middle is not the black of an empty screen.
            shot = os.path.join(tmp, "zorvik.png")
            argv = [a if a != "zorvik.png" else shot for a in shlex.split(look)]

            def window_shown():
                subprocess.run(argv, check=True, timeout=30)
                size_and_middle = subprocess.run(["convert", shot, "-format", "%w %h %[pixel:p{640,400}]", "info:"],
                                                 check=True, capture_output=True, text=True).stdout.split()
                return size_and_middle[:2] == ["1280", "800"] and size_and_middle[2] not in ("black", "srgb(0,0,0)")
            until(window_shown, "the window in the screenshot", timeout=60, step=1)
            ending(proc, pid)
            code = proc.wait(60)
            # The display's server is among what ends (its number may be taken by another at once).
            check("Xvfb" in started.values(), started)
            until(lambda: not any(alive(p) for p in started), "everything run.sh started to end", timeout=30)
            return code
        finally:
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGTERM)
                proc.wait(30)


# The program ends (as after the tray's quit): the display goes with it.
run_until_ended(lambda proc, pid: os.kill(pid, signal.SIGTERM))
# Ctrl-C in the terminal.
run_until_ended(lambda proc, pid: os.killpg(proc.pid, signal.SIGINT))
print("ok")
