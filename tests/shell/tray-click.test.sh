# A left click on the tray icon: the page hears "tray_left" twice (press and release) with the
# pointer's position, and the hidden start window comes back. A left click opens no menu.
set -uo pipefail
source "$ZORVIK_REPO_DIR/tests/shell/lib/shell.sh"
trap zs_stop EXIT
zs_start_login
tray=$(zs_wait type=tray --timeout 60) || zs_fail "the tray icon was not embedded"

zs_eval login '
  window.__trayLeft = [];
  const handler = window.__ZORVIK__.transformCallback((e) => window.__trayLeft.push(e.payload));
  await window.__ZORVIK__.invoke("plugin:event|listen", {event: "tray_left", target: {kind: "Any"}, handler});
  await window.__ZORVIK__.invoke("plugin:window|hide", {label: "login"});
  return null;' >/dev/null || zs_fail "could not listen and hide"

visible=$(zs_cmd '{"cmd":"geometry","window":"login"}' | python3 -c 'import json,sys; print(json.load(sys.stdin)["visible"])')
[ "$visible" = False ] || zs_fail "login did not hide"

read -r cx cy < <(python3 -c 'import json,sys; t=json.loads(sys.argv[1]); print(t["x"]+t["width"]//2, t["y"]+t["height"]//2)' "$tray")
before=$(xdotool search --onlyvisible --pid "$ZS_PID" 2>/dev/null | wc -l)
zs_click "$cx" "$cy" 1

# The page waits (bounded) for the two announcements; one round trip instead of polling.
got=$(zs_eval login '
  const until = Date.now() + 20000;
  while (window.__trayLeft.length < 2 && Date.now() < until) await new Promise((r) => setTimeout(r, 50));
  await new Promise((r) => setTimeout(r, 300));  // a third one would show up here
  return window.__trayLeft;' --timeout 40) || zs_fail "eval failed"
python3 - "$got" "$cx" "$cy" <<'PY' || zs_fail "tray_left payloads: $got (clicked at $cx,$cy)"
import json, sys
got = json.loads(sys.argv[1]); cx, cy = float(sys.argv[2]), float(sys.argv[3])
assert len(got) == 2, got
for p in got:
    assert set(p) == {"x", "y"}, p
    assert abs(p["x"] - cx) <= 1 and abs(p["y"] - cy) <= 1, p
PY

geo=$(zs_cmd '{"cmd":"geometry","window":"login"}') || zs_fail "geometry"
python3 -c 'import json,sys; assert json.loads(sys.argv[1])["visible"] is True' "$geo" || zs_fail "login not shown again: $geo"
labels=$(zs_cmd '{"cmd":"windows"}')
[ "$labels" = '["login"]' ] || zs_fail "a left click created a window: $labels"
# The only new visible window is login itself: no menu popped up.
after=$(xdotool search --onlyvisible --pid "$ZS_PID" 2>/dev/null | wc -l)
[ "$after" -le $((before + 1)) ] || zs_fail "a left click opened a menu ($before -> $after visible windows)"
