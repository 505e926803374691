#!/usr/bin/env python3
# The permission set as a page meets it: commands outside the set are refused with the ACL text,
# granted ones reach their service, and granted names that no service answers are "not found".
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from zshell import Shell, check

with Shell() as sh:
    sh.start_login()
    got = sh.eval("login", """
      const call = async (cmd, args) => {
        try { await window.__ZORVIK__.invoke(cmd, args); return "ok"; } catch (e) { return String(e); }
      };
      const rid = await window.__ZORVIK__.invoke("plugin:store|load", {path: "app_data.json"});
      return {
        clear: await call("plugin:store|clear", {rid}),
        message: await call("plugin:dialog|message", {message: "x"}),
        confirm: await call("plugin:dialog|confirm", {message: "x"}),
        set_title: await call("plugin:window|set_title", {label: "login", value: "x"}),
        open_path: await call("plugin:opener|open_path", {path: "/tmp"}),
        get: await call("plugin:store|get", {rid, key: "is_login"}),
        scope_index: await call("plugin:fs|scope-app-index", {}),
      };""")
    acl = lambda c: f"Command {c} not allowed by ACL"
    want = {
        "clear": acl("plugin:store|clear"),
        "message": acl("plugin:dialog|message"),
        "confirm": acl("plugin:dialog|confirm"),
        "set_title": acl("plugin:window|set_title"),
        "open_path": acl("plugin:opener|open_path"),
        "get": "ok",
        "scope_index": "Command scope-app-index not found",
    }
    check(got == want, got)
print("ok")
