#!/usr/bin/env python3
# Where no tray icon is shown (no XEmbed tray and no StatusNotifier host), hiding or closing the
# last window shown ends the program with exit code 0, as the tray's "退出" would: nothing could
# bring it back otherwise. While another window is still shown, hiding one keeps the program.
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from zshell import Shell, alive, until, check
from status_host import bare_display, private_bus


def ends_after(sh, how, label):
    # Sent from a timer, so that the page's answer comes back before the program ends.
    sh.eval("login", f"""setTimeout(() => window.__ZORVIK__.invoke("plugin:window|{how}", {{label: "{label}"}}), 0);
        return null;""")
    until(lambda: not alive(sh.pid), f"the program to end after {how} of {label}", timeout=60, step=0.2)
    check(sh.exit_code() == 0, f"exit code {sh.exit_code()} after {how} of {label}")


with bare_display() as display, private_bus() as bus:
    env = {"DISPLAY": display, "DBUS_SESSION_BUS_ADDRESS": bus}
    # The title bar's close hides "main" and "login".
    with Shell(env=env) as sh:
        sh.start_login()
        tray = sh.cmd("tray")
        check(tray["embedded"] is False and tray["hosted"] is False, tray)
        sh.eval("login", """await window.__ZORVIK__.invoke("plugin:webview|create_webview_window",
            {options: {label: "main", url: "/", width: 600, height: 400}}); return null;""")
        sh.wait(type="window-mapped", label="main", timeout=60)
        sh.eval("login", 'await window.__ZORVIK__.invoke("plugin:window|hide", {label: "login"}); return null;')
        check(sh.cmd("geometry", window="login")["visible"] is False, 'sh.cmd("geometry", window="login")["visible"] is False')
        check(sh.cmd("windows") == ["login", "main"], "the program ended with main still shown")
        ends_after(sh, "hide", "main")

    # Closing the last window shown ends it alike.
    with Shell(env=env) as sh:
        sh.start_login()
        ends_after(sh, "close", "login")
print("ok")
