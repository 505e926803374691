#!/usr/bin/env python3
"""The screenshot tour: every page of the demo's full menu, in the real shell, light and dark, with
the window filling the screen; then the sign-in window. Runs on the display it is given (the
screen size is the display's), against the demo server.

    screenshot_tour.py <out folder>      (on a display: with-display.sh, ZORVIK_SCREEN=1280x720x24)

Pictures: <out>/<light|dark>/<nn>-<route>.png and <out>/sign-in.png; <out>/index.txt lists them with
the page's name and what went wrong, if anything did.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests/shell/lib"))
sys.path.insert(0, os.path.join(REPO, "scripts"))
from zshell import Shell, ShellError, stop_process, until  # noqa: E402
from console_session import click_element, js, window_manager  # noqa: E402
from process_tree import Lines  # noqa: E402
from demo_prepare import prepare  # noqa: E402

TEST_SHELL = os.path.join(REPO, "build/cmake/src/zorvik-test-shell")
PARAMS = {":id": "1", ":name?": "zorvik"}
ROUTER = "document.getElementById('app').__vue_app__.config.globalProperties.$router"


def start_server():
    proc = subprocess.Popen(["node", os.path.join(REPO, "tests/fixture-server/demo.mjs")], stdout=subprocess.PIPE, text=True)
    line = Lines(proc.stdout).wait_for("listening", 60)
    return proc, line.split()[-1]


def demo_menus(url):
    code = f"import('{REPO}/tests/fixture-server/demo-seed.mjs').then(m => console.log(JSON.stringify(m.demoMenus({json.dumps(url)}))))"
    out = subprocess.run(["node", "--input-type=module", "-e", code], check=True, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def pages(menus):
    """(name, path) of every menu (type 1) in the order of the tree, the home entry at "/"."""
    out = []

    def walk(parent):
        for m in sorted((m for m in menus if m["parentId"] == parent), key=lambda m: m["orderNum"]):
            if m["type"] == 1:
                path = "/" if not out else "/".join(PARAMS.get(s, s) for s in m["router"].split("/"))
                out.append((m["name"], path))
            elif m["type"] == 0:
                walk(m["id"])
    walk(None)
    return out


def settle(sh):
    """Waits until the page has drawn: the route resolved, no loading mask, requests answered, and
    the page transition over (it takes 0.6 s)."""
    until(lambda: js(sh, "main", f"""const busy = [...document.querySelectorAll('.el-loading-mask')].some(e => e.getClientRects().length);
      const nav = {ROUTER}.currentRoute.value;
      return !busy && nav.matched.length > 0 && document.getAnimations().every(a => a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity)"""),
          "the page to settle", timeout=30, step=0.2)
    time.sleep(0.8)


def visit(sh, path):
    js(sh, "main", f"await {ROUTER}.push({json.dumps(path)}); return true")
    settle(sh)
    return js(sh, "main", f"""const r = {ROUTER}.currentRoute.value;
      return {{ path: r.path, name: String(r.name), missing: !!document.querySelector('.missing-view'),
                errors: [...document.querySelectorAll('.el-message--error')].map(e => e.textContent.trim()) }}""")


def slug(path):
    return re.sub(r"[^a-z0-9]+", "-", path.lower()).strip("-") or "home"


def tour(sh, out, theme, entries, notes):
    os.makedirs(os.path.join(out, theme), exist_ok=True)
    for n, (name, path) in enumerate(entries, 1):
        got = visit(sh, path)
        shot = os.path.join(out, theme, f"{n:02d}-{slug(path)}.png")
        sh.cmd("screenshot", path=shot, window="main")
        trouble = []
        if got["path"] != path:
            trouble.append(f"ended at {got['path']}")
        if got["missing"]:
            trouble.append("no view")
        trouble += [f"message: {m}" for m in got["errors"]]
        notes.append(f"{theme}/{os.path.basename(shot)}\t{name}\t{path}\t{'; '.join(trouble) or 'ok'}")


def main():
    out = os.path.abspath(sys.argv[1])
    os.makedirs(out, exist_ok=True)
    server, url = start_server()
    notes = []
    try:
        entries = pages(demo_menus(url))
        with tempfile.TemporaryDirectory(prefix="zorvik-tour.") as folder, window_manager():
            prepare(url, folder, TEST_SHELL)
            with Shell(binary=TEST_SHELL, workdir=folder) as sh:
                sh.wait(type="window-mapped", label="main", timeout=60)
                sh.wait(type="load", label="main", phase="finished", timeout=60)
                until(lambda: js(sh, "main", "return !!document.querySelector('.app-layout')"), "the layout", timeout=60)
                click_element(sh, "main", ".app-bar__max")
                screen = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True).stdout.split()

                def fills_screen():
                    g = sh.cmd("geometry", window="main")
                    return [str(g["width"]), str(g["height"])] == screen
                until(fills_screen, "the window to fill the screen", timeout=30)
                tour(sh, out, "light", entries, notes)
                js(sh, "main", "localStorage.setItem('vueuse-color-scheme', 'dark'); return true")
                n = sh.mark()
                js(sh, "main", "setTimeout(() => location.reload(), 0); return true")
                sh.wait(since=n, type="load", label="main", phase="finished", timeout=60)
                until(lambda: js(sh, "main", "return document.documentElement.classList.contains('dark') && !!document.querySelector('.app-layout')"),
                      "the dark layout", timeout=60)
                tour(sh, out, "dark", entries, notes)
                # Back to light, then the sign-in window after signing out.
                js(sh, "main", "localStorage.setItem('vueuse-color-scheme', 'light'); return true")
                click_element(sh, "main", ".user-menu__trigger")
                click_element(sh, "main", ".el-dropdown-menu__item", "退出登录")
                until(lambda: js(sh, "main", "return !!document.querySelector('.el-message-box')"), "the sign-out question")
                n = sh.mark()
                try:
                    click_element(sh, "main", ".el-message-box .el-button--primary")
                except ShellError:
                    pass  # signing out closes the window; the click's own check may find it gone
                sh.wait(since=n, type="window-mapped", label="login", timeout=60)
                until(lambda: js(sh, "login", "return !!document.querySelector('.pic-captcha__img')"), "the captcha", timeout=60)
                time.sleep(1)
                sh.cmd("screenshot", path=os.path.join(out, "sign-in.png"), window="login")
                notes.append("sign-in.png\t登录\t/login\tok")
    finally:
        stop_process(server)
        with open(os.path.join(out, "index.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(notes) + "\n")
    bad = [n for n in notes if not n.endswith("\tok")]
    print(f"{len(notes)} pictures in {out}" + (f"; {len(bad)} with trouble (see index.txt)" if bad else ""))


if __name__ == "__main__":
    main()
