#!/usr/bin/env python3
# A page whose web process keeps dying is reloaded a few times, each after a longer pause, then the
# window shows the shell's own page saying what happened; its button (clicked for real) brings the
# console back with its bridge.
import os, signal, sys
sys.path.insert(0, os.path.join(os.environ["ZORVIK_REPO_DIR"], "tests/shell/lib"))
from zshell import Shell, check, click, until
from process_tree import descendants

RELOADS = 3  # the shell's reloads before it gives up


def kill_web_processes(sh):
    """Ends the window's web processes as a crash would (the test shell has one window)."""
    victims = until(lambda: [pid for pid, name in descendants(sh.pid).items() if name.startswith("WebKitWebProces")],
                    "a web process")
    for pid in victims:
        os.kill(pid, signal.SIGKILL)


with Shell() as sh:
    sh.start_login()
    for i in range(RELOADS + 1):
        n = sh.mark()
        kill_web_processes(sh)
        sh.wait(since=n, type="web-process-terminated", label="login", reason="crashed", timeout=30)
        if i < RELOADS:  # brought back: the console again, with its bridge
            sh.wait(since=n, type="load", label="login", phase="finished", uri="zorvik://localhost/login", timeout=30)
            check(sh.eval("login", "return await window.__ZORVIK__.invoke('greet', { name: 'back' })") == "Hello, back!")

    # Given up: the shell's page, in place of the console and under its address.
    sh.wait(since=n, type="load", label="login", phase="finished", timeout=30)
    page = sh.eval("login", """const b = document.getElementById('shell-crashed-reload');
      return { href: location.href, text: document.body.innerText, button: !!b, console: !!document.querySelector('#app') }""")
    check(page["button"] and not page["console"], page)
    check("页面的进程接连意外结束" in page["text"], page)

    # The operator's reload brings the console back.
    n = sh.mark()
    rect = sh.eval("login", """const r = document.getElementById('shell-crashed-reload').getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2]""")
    geo = sh.cmd("geometry", window="login")
    click(geo["x"] + rect[0], geo["y"] + rect[1])
    sh.wait(since=n, type="load", label="login", phase="finished", uri="zorvik://localhost/login", timeout=30)
    until(lambda: sh.eval("login", "return !!document.querySelector('#app') && typeof window.__ZORVIK__ === 'object'"),
          "the console back")
    check(sh.eval("login", "return await window.__ZORVIK__.invoke('greet', { name: 'again' })") == "Hello, again!")
    check(sh.stop() == 0)
print("ok: a crashing page is reloaded with pauses, then the shell's page offers a reload that works")
