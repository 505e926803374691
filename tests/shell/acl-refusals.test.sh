# The permission set as a page meets it: commands outside the set are refused with the ACL text,
# granted ones reach their service, and granted names that no service answers are "not found".
set -uo pipefail
source "$ZORVIK_REPO_DIR/tests/shell/lib/shell.sh"
trap zs_stop EXIT
zs_start_login

got=$(zs_eval login '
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
  };') || zs_fail "eval failed"

python3 - "$got" <<'PY' || zs_fail "unexpected answers: $got"
import json, sys
got = json.loads(sys.argv[1])
acl = lambda c: f"Command {c} not allowed by ACL"
assert got["clear"] == acl("plugin:store|clear"), got
assert got["message"] == acl("plugin:dialog|message"), got
assert got["confirm"] == acl("plugin:dialog|confirm"), got
assert got["set_title"] == acl("plugin:window|set_title"), got
assert got["open_path"] == acl("plugin:opener|open_path"), got
assert got["get"] == "ok", got
assert got["scope_index"] == "Command scope-app-index not found", got
PY
