#!/usr/bin/env bash
# Runs the benchmarks (figures, never pass/fail): the shell's micro-benchmarks, the console's table
# benchmark, then Zorvik against Debian's surf and chromium --app on one private display
# (bench/run.py; see bench/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v surf >/dev/null || need+=(surf)
command -v chromium >/dev/null || need+=(chromium)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v dbus-daemon >/dev/null || need+=(dbus)
if [ ${#need[@]} -gt 0 ]; then
  echo "== installing ${need[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y --no-install-recommends "${need[@]}"
fi

for b in build/cmake/*/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
node bench/files/run.mjs
echo "== executable size"
stat -c '%s bytes  %n' build/zorvik

echo "== cl-table against a bare Element Plus table"
node bench/table/run.mjs
bash scripts/bench-project-text.sh

echo "== zorvik, surf and chromium --app"
export ZORVIK_REPO_DIR="$PWD" ZORVIK_BUILD_DIR="$PWD/build/cmake"
exec tests/shell/lib/with-display.sh python3 bench/run.py
