#!/usr/bin/env bash
# Runs the benchmarks (speed and size figures; never pass/fail).
set -euo pipefail
cd "$(dirname "$0")/.."
for b in build/cmake/*/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
echo "== executable size"
stat -c '%s bytes  %n' build/zorvik
node bench/table/run.mjs
