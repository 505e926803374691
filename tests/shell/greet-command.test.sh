# `greet` from a real page, through the channel, with its replies and argument errors.
set -uo pipefail
source "$ZORVIK_REPO_DIR/tests/shell/lib/shell.sh"
trap zs_stop EXIT
zs_start_login

got=$(zs_eval login '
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
  ];') || zs_fail "eval failed"

python3 - "$got" <<'PY' || zs_fail "unexpected answers: $got"
import json, sys
got = json.loads(sys.argv[1])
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
for g, w in zip(got, want):
    assert g == w, (g, w)
assert len(got) == len(want)
PY
kill -0 "$ZS_PID" || zs_fail "shell died"
