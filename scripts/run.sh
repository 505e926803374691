#!/usr/bin/env bash
# Starts Zorvik; on a machine without a display, on a virtual one (Xvfb) with a tray host, which
# it names (with a command to look at it) and stops when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/zorvik
fi
exec bash tests/shell/lib/with-display.sh bash scripts/on-virtual-display.sh build/zorvik
