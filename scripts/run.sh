#!/usr/bin/env bash
# Starts Zorvik; on a machine without a display, on a virtual one (Xvfb) with a tray host.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/zorvik
fi
echo "No display found: starting Zorvik on a virtual display (Xvfb) with a tray host."
exec bash tests/shell/lib/with-display.sh build/zorvik
