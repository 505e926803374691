#!/usr/bin/env python3
# Where a StatusNotifier host is on the session bus, the tray icon is a StatusNotifier item: the
# host sees it register, with the window icon and no title, and its menu over D-Bus holding the
# one entry "退出". The host's Activate (a left click) emits "tray_left" twice, as a press and a
# release at the position the host gives, and shows "main", then "login"; SecondaryActivate
# (middle) does nothing; ContextMenu opens the menu; a click on "退出" ends the program with 0.
# The XEmbed icon stays away meanwhile, and hiding both windows keeps the program running.
import json, os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from zshell import Shell, alive, until, visible_windows, check
from status_host import StatusHost, private_bus


def mapped_since(sh, n):
    """Labels of the windows mapped after log line n, in order."""
    out = []
    for line in sh.lines()[n:]:
        if line.startswith("ZORVIK_EVENT "):
            ev = json.loads(line[len("ZORVIK_EVENT "):])
            if ev.get("type") == "window-mapped":
                out.append(ev["label"])
    return out


with private_bus() as bus, StatusHost(bus) as host, Shell(env={"DBUS_SESSION_BUS_ADDRESS": bus}) as sh:
    sh.start_login()
    item = host.wait(type="item", timeout=60)
    check(item["service"] == f"org.kde.StatusNotifierItem-{sh.pid}-1", item)
    check(item["path"] == "/StatusNotifierItem", item)
    until(lambda: sh.cmd("tray")["hosted"], "the shell to see its item hosted", timeout=30)
    check(sh.cmd("tray")["embedded"] is False, "an XEmbed icon beside the hosted item")

    props = host.request("props")
    check(props["ok"], props)
    p = props["value"][0]
    for key, value in {"Id": "com.zorvik.app", "Category": "ApplicationStatus", "Status": "Active",
                       "Title": "", "ItemIsMenu": False, "Menu": "/MenuBar"}.items():
        check(p.get(key) == value, (key, p.get(key)))
    (width, height, pixels), = p["IconPixmap"]
    check((width, height) == (32, 32) and len(pixels) == 32 * 32 * 4 * 2, (width, height, len(pixels)))
    check(any(pixels[i:i + 2] != "00" for i in range(0, len(pixels), 8)), "an icon of clear pixels only")
    check(p["ToolTip"] == ["", [], "", ""], p["ToolTip"])

    layout = host.request("layout")
    check(layout["ok"], layout)
    _, (root_id, root_props, entries) = layout["value"]
    check(root_id == 0 and root_props.get("children-display") == "submenu", layout)
    check(len(entries) == 1, entries)
    entry_id, entry, children = entries[0]
    check(entry.get("label") == "退出" and entry.get("enabled") is True and children == [], entries[0])

    # Both console windows, then both hidden: the hosted icon keeps the program.
    sh.eval("login", """await window.__ZORVIK__.invoke("plugin:webview|create_webview_window",
        {options: {label: "main", url: "/", width: 600, height: 400}}); return null;""")
    sh.wait(type="window-mapped", label="main", timeout=60)
    sh.eval("login", """
      window.__trayLeft = [];
      const handler = window.__ZORVIK__.transformCallback((e) => window.__trayLeft.push(e.payload));
      await window.__ZORVIK__.invoke("plugin:event|listen", {event: "tray_left", target: {kind: "Any"}, handler});
      for (const label of ["main", "login"]) await window.__ZORVIK__.invoke("plugin:window|hide", {label});
      return null;""")
    for label in ("main", "login"):
        check(sh.cmd("geometry", window=label)["visible"] is False, f"{label} did not hide")

    # A middle click is no left click: nothing shown, nothing emitted (it would come first).
    check(host.request("call SecondaryActivate 3 4")["ok"], 'host.request("call SecondaryActivate 3 4")["ok"]')
    check([sh.cmd("geometry", window=l)["visible"] for l in ("main", "login")] == [False, False], '[sh.cmd("geometry", window=l)["visible"] for l in ("main", "login")] == [False, False]')

    n = sh.mark()
    check(host.request("call Activate 1212 14")["ok"], 'host.request("call Activate 1212 14")["ok"]')
    got = sh.eval("login", """
      const until = Date.now() + 20000;
      while (window.__trayLeft.length < 2 && Date.now() < until) await new Promise((r) => setTimeout(r, 50));
      return window.__trayLeft;""", timeout=40)
    check(got == [{"x": 1212.0, "y": 14.0}] * 2, got)
    until(lambda: {"main", "login"} <= set(mapped_since(sh, n)), "main and login mapped again")
    check(mapped_since(sh, n)[:2] == ["main", "login"], f"shown in the order {mapped_since(sh, n)}")
    check([sh.cmd("geometry", window=l)["visible"] for l in ("main", "login")] == [True, True], '[sh.cmd("geometry", window=l)["visible"] for l in ("main", "login")] == [True, True]')

    # ContextMenu: a host that leaves the menu to the item; the menu pops up near the position.
    before = {w["id"] for w in visible_windows(sh.pid)}
    check(host.request("call ContextMenu 700 300")["ok"], 'host.request("call ContextMenu 700 300")["ok"]')
    until(lambda: [w for w in visible_windows(sh.pid) if w["id"] not in before and 20 < w["width"] < 400
                   and w["height"] < 100 and abs(w["x"] - 700) < 50 and abs(w["y"] - 300) < 50],
          "the menu at the position after ContextMenu")

    host.request(f"event {entry_id}")  # the answer may not come: the program ends
    until(lambda: not alive(sh.pid), "the program to end after 退出", timeout=60, step=0.2)
    check(sh.exit_code() == 0, f"exit code {sh.exit_code()} after 退出")
    host.wait(type="item-gone")
print("ok")
