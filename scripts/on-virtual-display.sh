#!/usr/bin/env bash
# Runs a program on the virtual display that tests/shell/lib/with-display.sh started (in $DISPLAY)
# and tells the operator which display that is and how to look at it.
#   with-display.sh bash scripts/on-virtual-display.sh <program> [args...]
set -uo pipefail
echo "No display found: Zorvik runs on the virtual display $DISPLAY (Xvfb, ${ZORVIK_SCREEN:-1280x800x24}) with a tray host."
echo "  Look at it:   import -display $DISPLAY -window root zorvik.png    (then open zorvik.png)"
echo "  Click on it:  DISPLAY=$DISPLAY xdotool mousemove X Y click 1"
echo "  Ctrl-C ends Zorvik and the virtual display."
exec "$@"
