#!/usr/bin/env python3
# Window commands sent from a page: creating a window (a label that exists fails), hiding,
# showing, minimising and closing it by label, unknown labels refused, and the drag region moving
# a frameless window.
import json, os, sys, time
repo = os.environ.get("ZORVIK_REPO_DIR", ".")
sys.path.insert(0, os.path.join(repo, "tests/shell/lib"))
sys.path.insert(0, os.path.join(repo, "tests/shell"))
from zshell import Shell, xdotool
from services_helpers import expect, invoke, until

with Shell() as sh:
    sh.wait(type="load", label="login", phase="finished", timeout=60)
    extra = {"label": "extra", "url": "/", "width": 400, "height": 300, "minWidth": 300, "minHeight": 200,
             "decorations": False, "resizable": True, "center": True, "focus": True, "visible": True,
             "fullscreen": False, "skipTaskbar": False, "titleBarStyle": "overlay", "hiddenTitle": True,
             "x": 0, "y": 0, "title": ""}
    n = sh.mark()
    expect(invoke(sh, "login", "plugin:webview|create_webview_window", {"options": extra}), ["ok", None], "create")
    mapped = sh.wait(since=n, type="window-mapped", label="extra", timeout=60)
    expect((mapped["width"], mapped["height"]), (400, 300), "inner size of the new window")
    sh.wait(since=n, type="load", label="extra", phase="finished", timeout=60)

    expect(invoke(sh, "login", "plugin:webview|create_webview_window", {"options": extra}),
           ["error", "a window with label `extra` already exists"], "duplicate label")
    expect(invoke(sh, "login", "plugin:webview|create_webview_window", {"options": {"label": "bad", "width": "wide"}}),
           ["error", "invalid args `options` for command `create_webview_window`: width must be a number of at least 1"],
           "bad option")
    expect(sorted(invoke(sh, "login", "plugin:window|get_all_windows")[1]), ["extra", "login"], "window list")

    # Hide and show, as the title bar's close button and the tray do.
    expect(invoke(sh, "login", "plugin:window|hide", {"label": "extra"}), ["ok", None], "hide")
    until(lambda: sh.cmd("geometry", window="extra")["visible"] is False, "extra hidden")
    expect(invoke(sh, "login", "plugin:window|is_visible", {"label": "extra"}), ["ok", False], "is_visible after hide")
    expect(invoke(sh, "login", "plugin:window|show", {"label": "extra"}), ["ok", None], "show")
    until(lambda: sh.cmd("geometry", window="extra")["visible"] is True, "extra shown")
    expect(invoke(sh, "login", "plugin:window|is_visible", {"label": "extra"}), ["ok", True], "is_visible after show")

    # Minimise and restore. Without a window manager the display cannot iconify a window, so only
    # the answers and the restored visibility are checked.
    expect(invoke(sh, "extra", "plugin:window|minimize", {"label": "extra"}), ["ok", None], "minimize")
    expect(invoke(sh, "login", "plugin:window|unminimize", {"label": "extra"}), ["ok", None], "unminimize")
    expect(invoke(sh, "login", "plugin:window|set_focus", {"label": "extra"}), ["ok", None], "set_focus")
    until(lambda: sh.cmd("geometry", window="extra")["visible"] is True, "extra visible after unminimize")

    # Unknown labels and bad arguments are refused; the shell keeps running.
    for cmd in ("hide", "show", "close", "minimize", "toggle_maximize", "is_visible"):
        expect(invoke(sh, "login", "plugin:window|" + cmd, {"label": "nope"}),
               ["error", "window not found: no window has the label `nope`"], cmd + " of an unknown label")
    expect(invoke(sh, "login", "plugin:window|hide", {}),
           ["error", "invalid args `label` for command `hide`: command hide missing required key label"], "no label")

    # The drag region moves the frameless window.
    sh.eval("extra", """
      const d = document.createElement('div');
      d.setAttribute('data-zorvik-drag-region', '');
      d.style.cssText = 'position:fixed;left:0;top:0;width:240px;height:60px;z-index:2147483647;background:#c33';
      document.body.appendChild(d);
      await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
      return true""")
    before = sh.cmd("geometry", window="extra")
    x, y = before["x"] + 40, before["y"] + 30
    xdotool("mousemove", "--sync", x, y)
    xdotool("mousedown", 1)
    for step in range(1, 11):
        xdotool("mousemove", "--sync", x + 12 * step, y + 8 * step)
        time.sleep(0.03)
    # The page asks the shell to start the move only after its own mousedown handler ran; on a busy
    # machine that can come after the steps above. Keep the button down and nudge the pointer at the
    # end point until the move has begun, then let go.
    end = (x + 120, y + 80)
    nudge = [0]
    def moved():
        nudge[0] ^= 1
        xdotool("mousemove", "--sync", end[0] + nudge[0], end[1])
        g = sh.cmd("geometry", window="extra")
        return g["x"] > before["x"] + 60 and g["y"] > before["y"] + 40
    until(moved, "the window to follow the drag")
    xdotool("mousemove", "--sync", *end)
    xdotool("mouseup", 1)
    after = sh.cmd("geometry", window="extra")
    if not (after["x"] > before["x"] + 60 and after["y"] > before["y"] + 40):
        raise AssertionError(f"drag moved the window from {before} to {after}")

    # Close by label; the window goes away and the list follows.
    n = sh.mark()
    expect(invoke(sh, "login", "plugin:window|close", {"label": "extra"}), ["ok", None], "close")
    sh.wait(since=n, type="window-closed", label="extra", timeout=30)
    expect(invoke(sh, "login", "plugin:window|get_all_windows"), ["ok", ["login"]], "window list after close")
    expect(sh.stop(), 0, "exit code")
print("ok")
