#!/usr/bin/env python3
# Windows open wholly on the screen: on a 1280x720 screen the start window "main" (1000x800 asked)
# and a window the console creates with its own sizes (1000x800, at least 800x600) shrink to the
# screen's height; on a large screen they keep 1000x800. Each screen is a display of its own.
import json, os, subprocess, sys, tempfile
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from zshell import Shell, check

HERE = os.path.dirname(os.path.abspath(__file__))
SCREENS = {"1280x720x24": (1000, 720), "1920x1080x24": (1000, 800)}
# What the console's openWindow sends for "main" (title bar helper defaults).
CONSOLE_MAIN = {"title": "", "url": "/", "fullscreen": False, "resizable": True, "center": True,
                "width": 1000, "height": 800, "minHeight": 600, "minWidth": 800, "skipTaskbar": False,
                "decorations": False, "titleBarStyle": "overlay", "hiddenTitle": True, "visible": True,
                "x": 0, "y": 0, "focus": True, "label": "sized"}


def on_screen(ev, screen):
    w, h = (int(n) for n in screen.split("x")[:2])
    return ev["x"] >= 0 and ev["y"] >= 0 and ev["x"] + ev["width"] <= w and ev["y"] + ev["height"] <= h


def inner(screen):
    want = SCREENS[screen]
    data = tempfile.mkdtemp(prefix="zorvik-data.")
    os.makedirs(os.path.join(data, "com.zorvik.app"))
    with open(os.path.join(data, "com.zorvik.app", "app_data.json"), "w") as f:
        f.write('{"is_login": true}')
    # The start window "main" (the console soon hands over to "login": no sign-in is stored).
    with Shell(env={"XDG_DATA_HOME": data}) as sh:
        ev = sh.wait(type="window-mapped", label="main", timeout=60)
        check((ev["width"], ev["height"]) == want and on_screen(ev, screen), (screen, ev))

    # A window the console creates, from the sign-in window.
    with Shell() as sh:
        sh.start_login()
        n = sh.mark()
        sh.eval("login", f"await window.__ZORVIK__.invoke('plugin:webview|create_webview_window', "
                         f"{{ options: {json.dumps(CONSOLE_MAIN)} }}); return true")
        ev = sh.wait(since=n, type="window-mapped", label="sized", timeout=60)
        check((ev["width"], ev["height"]) == want and on_screen(ev, screen), (screen, ev))
    print(f"ok at {screen}: {want[0]}x{want[1]}")


if os.environ.get("ZORVIK_FIT_SCREEN"):
    inner(os.environ["ZORVIK_FIT_SCREEN"])
else:
    for screen in SCREENS:
        env = dict(os.environ, ZORVIK_SCREEN=screen, ZORVIK_FIT_SCREEN=screen)
        run = subprocess.run([os.path.join(HERE, "lib/with-display.sh"), sys.executable, os.path.abspath(__file__)],
                             env=env)
        check(run.returncode == 0, f"at {screen}: exit {run.returncode}")
    print("ok: windows fit a 1280x720 screen and keep 1000x800 on a large one")
