#!/usr/bin/env bash
# Starts Zorvik; on a machine without a display, on a virtual one (Xvfb) with a tray host, which
# it names (with a command to look at it) and stops when the program ends.
# ZORVIK_BIN names another build of the program (the tests pass the one they test).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${ZORVIK_BIN:-build/zorvik}
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi
exec bash tests/shell/lib/with-display.sh bash scripts/on-virtual-display.sh "$program"
