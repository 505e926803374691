#!/usr/bin/env python3
"""Prepares a private home folder for the demo, so that Zorvik opens signed in to the demo server:
the web view's local storage holds the demo server as the one system of the sign-in page's list,
a token pair of that server and the user name; the shell's store holds the login flag.

    demo_prepare.py <server url> <demo folder>     (run on a display: with-display.sh)

The program reads no option, so its data is prepared the way the console itself would leave it:
the test shell (the same program with a control channel) opens the sign-in page once in the demo
folder's home, stores the values in its local storage and quits; then the store file is written.
"""
import json
import os
import sys
import urllib.request

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests/shell/lib"))
from zshell import Shell  # noqa: E402

DAY = 86400
SYSTEM_ID = 1


def post(url, body):
    req = urllib.request.Request(url, data=json.dumps(body).encode(), method="POST",
                                 headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(req, timeout=10) as r:
        return json.load(r)


def local_storage(server, pair):
    """Key → the text the console's storage helper keeps (JSON of the value)."""
    system = {"systemId": SYSTEM_ID, "label": "演示服务器", "value": server, "type": "prod"}
    return {
        # The sign-in page keeps the imported list as its JSON text.
        "sys_config": json.dumps(json.dumps([system], ensure_ascii=False), ensure_ascii=False),
        "sys_info": json.dumps(system, ensure_ascii=False),
        "username": json.dumps("admin"),
        "token": json.dumps(pair["token"]),
        "refreshToken": json.dumps(pair["refreshToken"]),
        # The project texts page shows these languages beside simplified Chinese, as if the
        # operator had chosen them before.
        "__language__": json.dumps([{"value": code} for code in ("zhCN", "enUS", "jaJP", "koKR")]),
    }


def prepare(server, folder, binary=None):
    """Makes `folder`/home a home folder in which the program opens signed in to `server`."""
    server = server.rstrip("/")
    # ZORVIK_TEST_BIN names the test shell of another build (the tests pass the one they test).
    binary = binary or os.environ.get("ZORVIK_TEST_BIN") or os.path.join(REPO, "build/cmake/src/zorvik-test-shell")
    pair = post(server + "/__fixture/token", {"expire": 30 * DAY, "refreshExpire": 60 * DAY})
    values = local_storage(server, pair)
    deadlines = {"token_deadtime": pair["expire"], "refreshToken_deadtime": pair["refreshExpire"]}
    with Shell(binary=binary, workdir=folder) as sh:
        sh.start_login()
        js = f"""const values = {json.dumps(values, ensure_ascii=False)};
          for (const [k, v] of Object.entries(values)) localStorage.setItem(k, v);
          for (const [k, s] of Object.entries({json.dumps(deadlines)})) localStorage.setItem(k, JSON.stringify(Date.now() + s * 1000));
          return Object.keys(values).every((k) => localStorage.getItem(k) === values[k])"""
        if not sh.eval("login", js):
            raise SystemExit("demo_prepare: the local storage did not take the values")
        sh.stop()
    store = os.path.join(folder, "home/.local/share/com.zorvik.app/app_data.json")
    with open(store, "w", encoding="utf-8") as f:
        json.dump({"is_login": True}, f)


if __name__ == "__main__":
    prepare(sys.argv[1], sys.argv[2])
