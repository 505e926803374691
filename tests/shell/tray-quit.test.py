#!/usr/bin/env python3
# The tray menu opens on a right press; its one entry "退出" ends the program with exit code 0.
import os, sys, time
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from zshell import Shell, alive, click, until, visible_windows, check

with Shell() as sh:
    sh.start_login()
    tray = sh.wait(type="tray", timeout=60)

    # The menu is a popup window of this process, other than the icon, holding a single entry.
    def menu():
        for w in visible_windows(sh.pid):
            if w["x"] != tray["x"] and w["height"] < 100 and 20 < w["width"] < 400:
                return w
        return None

    def right_click_opens_menu():
        click(tray["x"] + tray["width"] // 2, tray["y"] + tray["height"] // 2, 3)
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            found = menu()
            if found:
                return found
            time.sleep(0.3)
        return None

    m = until(right_click_opens_menu, "the menu after a right click", timeout=60, step=0)
    click(m["x"] + m["width"] // 2, m["y"] + m["height"] // 2, 1)
    # Ending the web processes can take a while on a busy machine.
    until(lambda: not alive(sh.pid), "the program to end after 退出", timeout=60, step=0.2)
    check(sh.exit_code() == 0, f"exit code {sh.exit_code()} after 退出")
print("ok")
