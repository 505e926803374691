#!/usr/bin/env bash
# `make demo`: the whole console on this machine without a server of one's own. Starts the fixture
# administration server of the tests seeded with the demo data on a free local port, prepares a
# private home folder in which Zorvik is signed in to it, and starts the shipped program there (on
# a virtual display when there is none). Ctrl-C, or the tray's quit, stops both; the folder goes.
# The user's own Zorvik data is never touched. ZORVIK_BIN and ZORVIK_TEST_BIN name another build of
# the program and of its test shell (the tests pass the ones they test).
set -uo pipefail
cd "$(dirname "$0")/.."

DEMO=$(mktemp -d /tmp/zorvik-demo.XXXXXX)
server=""
program=""
cleanup() {
  trap - EXIT INT TERM
  # The program runs in a process group of its own (with its virtual display, if any).
  if [ -n "$program" ]; then kill -TERM -- "-$program" 2>/dev/null; wait "$program" 2>/dev/null; fi
  if [ -n "$server" ]; then kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; fi
  rm -rf "$DEMO"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server prints its address once the demo data is in place.
node tests/fixture-server/demo.mjs >"$DEMO/server.out" 2>"$DEMO/server.err" &
server=$!
url=""
for _ in $(seq 600); do
  line=$(head -n 1 "$DEMO/server.out")
  if [[ "$line" == *listening* ]]; then url=${line##* }; break; fi
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [[ "$url" != http://127.0.0.1:* ]]; then
  echo "demo: the demo server did not start" >&2; cat "$DEMO/server.err" >&2; exit 1
fi

# The program reads no option: its home folder is prepared beforehand, on a private display.
if ! bash tests/shell/lib/with-display.sh python3 scripts/demo_prepare.py "$url" "$DEMO" >"$DEMO/prepare.log" 2>&1; then
  echo "demo: preparing the demo's home folder failed" >&2; tail -40 "$DEMO/prepare.log" >&2; exit 1
fi

home="$DEMO/home"
cat <<EOF
Zorvik demo
  Demo server:  $url  (the fixture administration server of the tests, with demo data in memory;
                a test double, not an administration server for production)
  Zorvik opens signed in. To sign in again: system "演示服务器", user name admin, password 123456,
  and the captcha's four digits as its picture shows them.
  Ctrl-C here, or the tray icon's "退出", stops Zorvik and the demo server.
EOF

program_bin=${ZORVIK_BIN:-build/zorvik}
run=("$program_bin")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  run=(bash tests/shell/lib/with-display.sh bash scripts/on-virtual-display.sh "$program_bin")
fi
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
  setsid "${run[@]}" &
program=$!
wait "$program"
status=$?
program=""
exit $status
