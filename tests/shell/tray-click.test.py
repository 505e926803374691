#!/usr/bin/env python3
# A left click on the tray icon: the page hears "tray_left" twice (press and release) with the
# pointer's position in physical pixels, and the hidden start window comes back. A left click
# opens no menu. Run at scale 1 and at scale 2, where physical pixels are twice the logical ones.
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from zshell import Shell, click, visible_windows, check

for scale in (1, 2):
    with Shell(env={"GDK_SCALE": str(scale)}) as sh:
        sh.start_login()
        tray = sh.wait(type="tray", timeout=60)  # logical pixels, as GTK gives them
        sh.eval("login", """
          window.__trayLeft = [];
          const handler = window.__ZORVIK__.transformCallback((e) => window.__trayLeft.push(e.payload));
          await window.__ZORVIK__.invoke("plugin:event|listen", {event: "tray_left", target: {kind: "Any"}, handler});
          await window.__ZORVIK__.invoke("plugin:window|hide", {label: "login"});
          return null;""")
        check(sh.cmd("geometry", window="login")["visible"] is False, "login did not hide")

        # xdotool speaks the screen's (physical) pixels.
        cx = (tray["x"] + tray["width"] // 2) * scale
        cy = (tray["y"] + tray["height"] // 2) * scale
        before = len(visible_windows(sh.pid))
        click(cx, cy, 1)

        # The page waits (bounded) for the two announcements; one round trip instead of polling.
        got = sh.eval("login", """
          const until = Date.now() + 20000;
          while (window.__trayLeft.length < 2 && Date.now() < until) await new Promise((r) => setTimeout(r, 50));
          await new Promise((r) => setTimeout(r, 300));  // a third one would show up here
          return window.__trayLeft;""", timeout=40)
        check(len(got) == 2, got)
        for p in got:
            check(set(p) == {"x", "y"}, p)
            check(abs(p["x"] - cx) <= scale and abs(p["y"] - cy) <= scale, (scale, p, cx, cy))

        check(sh.cmd("geometry", window="login")["visible"] is True, "login not shown again")
        check(sh.cmd("windows") == ["login"], "a left click created a window")
        # The only new visible window is login itself: no menu popped up.
        after = len(visible_windows(sh.pid))
        check(after <= before + 1, f"a left click opened a menu ({before} -> {after} visible windows)")
print("ok")
