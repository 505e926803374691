# Bash helpers for X11 tests of the Zorvik test shell. Source this file, then:
#   zs_start [VAR=value ...]     start $ZORVIK_TEST_BIN with private HOME/XDG folders (extra env optional)
#   zs_start_login [VAR=value ...]  zs_start, then wait for the window "login" to be mapped
#   zs_wait key=value... [--timeout S] [--since N]   wait for a ZORVIK_EVENT line; prints its JSON
#   zs_mark                      prints the number of output lines so far (use with --since)
#   zs_cmd '<json>'              send a control command, print the reply value as JSON (fails on error)
#   zs_eval <window> '<js>'      run js (an async function body) in the window's page; prints JSON
#   zs_click X Y [button]        move the pointer and click with xdotool
#   zs_stop                      ask the shell to quit, end it by PID if it does not; sets ZS_EXIT
#   zs_fail "message"            print the message, the shell's output and stderr; exit 1
# Everything lives under $ZS_DIR (removed by zs_stop unless ZORVIK_KEEP_TMP is set).
ZS_LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ZS_PY="$ZS_LIB/zshell.py"

zs_start() {
  : "${ZORVIK_TEST_BIN:?ZORVIK_TEST_BIN is not set}"
  ZS_DIR=$(mktemp -d /tmp/zorvik-shell.XXXXXX)
  ZS_HOME="$ZS_DIR/home"
  mkdir -p "$ZS_HOME/.config" "$ZS_HOME/.local/share" "$ZS_HOME/.cache" "$ZS_HOME/runtime"
  chmod 700 "$ZS_HOME/runtime"
  ZS_LOG="$ZS_DIR/stdout.log"; ZS_ERR="$ZS_DIR/stderr.log"; ZS_FIFO="$ZS_DIR/control"
  mkfifo "$ZS_FIFO"
  # Keep a writer open so the shell's input never ends before zs_stop.
  exec {ZS_FIFO_FD}<>"$ZS_FIFO"
  env HOME="$ZS_HOME" XDG_CONFIG_HOME="$ZS_HOME/.config" XDG_DATA_HOME="$ZS_HOME/.local/share" \
      XDG_CACHE_HOME="$ZS_HOME/.cache" XDG_RUNTIME_DIR="$ZS_HOME/runtime" "$@" \
      ${ZS_PREFIX:-} "$ZORVIK_TEST_BIN" <&"$ZS_FIFO_FD" >"$ZS_LOG" 2>"$ZS_ERR" &
  ZS_PID=$!
}

# The usual opening: start the shell with no store file and wait for its window "login".
zs_start_login() {
  zs_start "$@"
  zs_wait type=window-mapped label=login --timeout 60 >/dev/null || zs_fail "no login window"
}

zs_mark() { python3 "$ZS_PY" count "$ZS_LOG"; }

zs_wait() { python3 "$ZS_PY" wait "$ZS_LOG" --pid "$ZS_PID" "$@"; }

zs_cmd() { python3 "$ZS_PY" send "$ZS_FIFO" "$ZS_LOG" "$1" --pid "$ZS_PID" "${@:2}"; }

zs_eval() {
  local json
  json=$(python3 -c 'import json,sys; print(json.dumps({"cmd":"eval","window":sys.argv[1],"js":sys.argv[2]}))' "$1" "$2")
  zs_cmd "$json" "${@:3}"
}

zs_click() {
  xdotool mousemove --sync "$1" "$2" && xdotool click "${3:-1}"
}

zs_stop() {
  ZS_EXIT=""
  if [ -n "${ZS_PID:-}" ]; then
    if kill -0 "$ZS_PID" 2>/dev/null; then
      echo '{"cmd":"quit","id":0}' >&"$ZS_FIFO_FD" 2>/dev/null
      local i
      for i in $(seq 100); do kill -0 "$ZS_PID" 2>/dev/null || break; sleep 0.1; done
      kill "$ZS_PID" 2>/dev/null
    fi
    wait "$ZS_PID" 2>/dev/null; ZS_EXIT=$?
    # Braces keep the redirection to this one close; a bare `exec … 2>/dev/null` would silence
    # the test's stderr for good.
    { exec {ZS_FIFO_FD}>&-; } 2>/dev/null
    ZS_PID=""
  fi
  if [ -z "${ZORVIK_KEEP_TMP:-}" ] && [ -n "${ZS_DIR:-}" ]; then rm -rf "$ZS_DIR"; fi
}

zs_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${ZS_LOG:-}" ] && [ -f "$ZS_LOG" ]; then echo "---- shell stdout ----" >&2; tail -n 60 "$ZS_LOG" >&2; fi
  if [ -n "${ZS_ERR:-}" ] && [ -f "$ZS_ERR" ]; then echo "---- shell stderr ----" >&2; tail -n 60 "$ZS_ERR" >&2; fi
  zs_stop
  exit 1
}
