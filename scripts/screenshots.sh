#!/usr/bin/env bash
# `make screenshots`: the screenshot tour in the real shell (the test build, which can take
# pictures of its windows) against the demo server: every page of the full menu at 1000x800 (the
# main window's own size), 1280x720 and 1920x1080, light and dark, and the sign-in window.
# Pictures go to build/screenshots/<size>/.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
for size in 1000x800 1280x720 1920x1080; do
  out="build/screenshots/$size"
  rm -rf "$out"
  echo "screenshot tour at $size"
  ZORVIK_SCREEN="${size}x24" bash tests/shell/lib/with-display.sh python3 scripts/screenshot_tour.py "$out" || status=1
done
exit $status
