#!/usr/bin/env python3
# `greet` from a real page, through the channel, with its replies and argument errors.
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from zshell import Shell, alive, check

with Shell() as sh:
    sh.start_login()
    got = sh.eval("login", """
      const call = async (cmd, args) => {
        try { return {ok: await window.__ZORVIK__.invoke(cmd, args)}; } catch (e) { return {err: String(e)}; }
      };
      return [
        await call("greet", {name: "world"}),
        await call("greet", {name: ""}),
        await call("greet", {name: "张三 li"}),
        await call("greet", {}),
        await call("greet", {name: 7}),
        await call("Greet", {name: "world"}),
        await call("greet ", {name: "world"}),
        await call("hello", {}),
      ];""")
    want = [
        {"ok": "Hello, world!"},
        {"ok": "Hello, !"},
        {"ok": "Hello, 张三 li!"},
        {"err": "invalid args `name` for command `greet`: command greet missing required key name"},
        {"err": "invalid args `name` for command `greet`: invalid type: integer 7, expected a string"},
        {"err": "Command Greet not found"},
        {"err": "Command greet  not found"},
        {"err": "Command hello not found"},
    ]
    check(got == want, got)
    check(alive(sh.pid), "the shell died")
print("ok")
