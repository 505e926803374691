#!/usr/bin/env bash
# Runs a command on a private virtual X display with a tray host and a D-Bus session bus, then
# stops what it started (by PID) and exits with the command's exit code.
#   with-display.sh <command> [args...]
# Xvfb picks a free display itself (-displayfd), so several runs may share the machine.
set -uo pipefail
if [ $# -eq 0 ]; then echo "usage: with-display.sh <command> [args...]" >&2; exit 2; fi

WD_TMP=$(mktemp -d /tmp/zorvik-display.XXXXXX)
started=()
cleanup() {
  local i
  for (( i=${#started[@]}-1; i>=0; i-- )); do kill "${started[i]}" 2>/dev/null; done
  for (( i=${#started[@]}-1; i>=0; i-- )); do wait "${started[i]}" 2>/dev/null; done
  rm -rf "$WD_TMP"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb writes the display number it chose to the fd once it accepts connections.
mkfifo "$WD_TMP/displayfd"
Xvfb -displayfd 3 -screen 0 "${ZORVIK_SCREEN:-1280x800x24}" -nolisten tcp -noreset \
  3>"$WD_TMP/displayfd" >"$WD_TMP/xvfb.log" 2>&1 &
started+=($!)
display=""
read -r -t 20 display <"$WD_TMP/displayfd" || true
if [ -z "$display" ]; then
  echo "with-display: Xvfb did not start" >&2; cat "$WD_TMP/xvfb.log" >&2; exit 1
fi
export DISPLAY=":$display"
export GDK_BACKEND=x11
unset WAYLAND_DISPLAY

# A session bus on a path socket (reachable from other network namespaces, unlike abstract ones).
if command -v dbus-daemon >/dev/null; then
  mkfifo "$WD_TMP/busfd"
  dbus-daemon --session --nofork --address="unix:path=$WD_TMP/bus" --print-address=3 \
    3>"$WD_TMP/busfd" >/dev/null 2>&1 &
  started+=($!)
  bus=""
  read -r -t 10 bus <"$WD_TMP/busfd" || true
  if [ -n "$bus" ]; then export DBUS_SESSION_BUS_ADDRESS="$bus"; fi
fi

# A notification-area host in the top right corner, so tray icons get embedded.
if command -v trayer >/dev/null; then
  trayer --edge top --align right --widthtype pixel --width 120 --heighttype pixel --height 28 \
    --SetDockType false --SetPartialStrut false --expand false >/dev/null 2>&1 &
  started+=($!)
fi

"$@"
status=$?
exit $status
