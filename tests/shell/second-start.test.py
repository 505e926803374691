#!/usr/bin/env python3
# One program per data folder: a second start on the same folders ends at once (exit code 0)
# and the running program shows its hidden window instead. Once the running program has gone,
# even without cleaning up after itself (killed), a new start runs as usual.
import os, signal, subprocess, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from zshell import Shell, alive, until, check

with Shell() as first:
    first.start_login()
    first.wait(type="tray", timeout=60)  # the tray keeps the program while its window is hidden
    first.eval("login", 'await window.__ZORVIK__.invoke("plugin:window|hide", {label: "login"}); return null;')
    check(first.cmd("geometry", window="login")["visible"] is False, 'first.cmd("geometry", window="login")["visible"] is False')

    folders = {k: os.path.join(first.home, v) for k, v in
               (("HOME", ""), ("XDG_CONFIG_HOME", ".config"), ("XDG_DATA_HOME", ".local/share"),
                ("XDG_CACHE_HOME", ".cache"), ("XDG_RUNTIME_DIR", "runtime"))}
    n = first.mark()
    second = subprocess.run([first.binary], env=dict(os.environ, **folders), cwd=first.dir, timeout=60,
                            stdin=subprocess.DEVNULL, capture_output=True, text=True)
    check(second.returncode == 0, (second.returncode, second.stderr[-2000:]))
    check("window-created" not in second.stdout, "the second start opened a window of its own")
    first.wait(since=n, type="window-mapped", label="login", timeout=30)
    check(first.cmd("geometry", window="login")["visible"] is True, 'first.cmd("geometry", window="login")["visible"] is True')
    check(first.cmd("windows") == ["login"], first.cmd("windows"))

    # The holder dies without a word: its lock goes with it.
    first.proc.send_signal(signal.SIGKILL)
    first.proc.wait(30)
    with Shell(env=folders) as third:
        third.start_login()
        check(third.cmd("windows") == ["login"], 'third.cmd("windows") == ["login"]')
print("ok")
