"""The main layout, signed in against the fixture administration server, sitting idle.

Zorvik: the test shell signs in as an operator does (import a system configuration, type the
captcha, click "登录") and its window "main" shows the server's menus. The peers open the console
with the same sign-in already in their local storage (a fresh token pair of the fixture server).
Before the sign-in, Zorvik's window "login" also serves to time the channel, in turn with a bare
engine web view."""
import json
import time

import channel
import procs
from console_session import (config_text, fixture_server, has, import_config, sign_in, until,
                             window_manager)

SETTLE = 3.0  # after the menus are shown: requests, fades and messages have ended by then


def _signed_in_seed(fx):
    pair = fx.post("/__fixture/token")
    system = {"systemId": 7, "label": "本地测试", "value": fx.url, "type": "prod"}
    now = int(time.time() * 1000)
    return {"sys_config": json.dumps(json.dumps([system])), "token": json.dumps(pair["token"]),
            "refreshToken": json.dumps(pair["refreshToken"]),
            "token_deadtime": str(now + 3600_000), "refreshToken_deadtime": str(now + 7200_000)}


def zorvik(test_shell, idle_seconds):
    """Channel figures in "login", then idle CPU of the whole tree in "main" after signing in."""
    out = {}
    with fixture_server() as fx:
        run = test_shell.start()
        sh = run.shell
        try:
            sh.start_login()
            out.update(channel.compare(sh))
            until(lambda: has(sh, "login", ".el-dialog__title", "系统配置"), "the import dialog at first start")
            systems = [{"systemId": 7, "label": "本地测试", "value": fx.url, "type": "prod"}]
            import_config(sh, "login", config_text(systems))
            until(lambda: has(sh, "login", ".login-page__select", "本地测试"), "the imported system chosen")
            sign_in(sh, "login", fx, "admin", "123456")
            sh.wait(type="window-mapped", label="main", timeout=60)
            sh.wait(type="load", label="main", phase="finished", timeout=60)
            until(lambda: has(sh, "main", ".b-menu", "系统管理"), "the server's menus in main", timeout=60)
            time.sleep(SETTLE)
            out["idle main"], out["idle main by process"] = procs.idle(run.pids, idle_seconds)
        finally:
            test_shell.stop(run)
    return out


def peer(browser, server, idle_seconds):
    with fixture_server() as fx:
        server.seed = _signed_in_seed(fx)
        run = browser.start(server.url + "/__bench/seed")
        try:
            # The menus come from the fixture server: its journal shows when the layout asked.
            until(lambda: any(e["path"].endswith("/admin/base/comm/permmenu") for e in fx.get("/__fixture/journal")),
                  f"{browser.name} asking for its menus", timeout=60)
            time.sleep(SETTLE + 2.0)
            rate, _ = procs.idle(run.pids, idle_seconds)
            return {"idle main": rate}
        finally:
            browser.stop(run)


__all__ = ["zorvik", "peer", "window_manager"]
