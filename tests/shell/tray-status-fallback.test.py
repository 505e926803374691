#!/usr/bin/env python3
# The icon follows the desktop's tray hosts while the program runs: with no StatusNotifier watcher
# on the bus it is an XEmbed icon (here in trayer); when a watcher with a host comes, the item
# registers and the XEmbed icon goes; when the watcher goes, the XEmbed icon comes back. A watcher
# without a host leaves the XEmbed icon until a host registers.
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from zshell import Shell, until, check
from status_host import StatusHost, private_bus


def tray_is(sh, embedded, hosted):
    return lambda: (lambda t: t["embedded"] is embedded and t["hosted"] is hosted)(sh.cmd("tray"))


with private_bus() as bus, Shell(env={"DBUS_SESSION_BUS_ADDRESS": bus}) as sh:
    sh.start_login()
    sh.wait(type="tray", timeout=60)
    check(tray_is(sh, True, False)(), sh.cmd("tray"))

    with StatusHost(bus) as host:
        host.wait(type="item", timeout=30)
        until(tray_is(sh, False, True), "the XEmbed icon to give way to the hosted item")
    until(tray_is(sh, True, False), "the XEmbed icon back once the watcher is gone")

    with StatusHost(bus, has_host=False) as host:
        host.wait(type="item", timeout=30)  # registered with the new watcher
        check(host.request("props")["ok"], 'host.request("props")["ok"]')  # the item answers; its state is settled by now
        check(tray_is(sh, True, False)(), f"no host yet, yet {sh.cmd('tray')}")
        check(host.request("host")["ok"], 'host.request("host")["ok"]')
        until(tray_is(sh, False, True), "the XEmbed icon to give way once a host registers")
print("ok")
