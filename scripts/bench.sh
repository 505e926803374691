#!/usr/bin/env bash
# Runs the benchmarks (figures, never pass/fail): the shell's micro-benchmarks, the console's
# benchmarks in headless Chromium (sign-in page, table, file work, project texts, monitoring
# report), then Zorvik against Debian's surf and chromium --app on one private display
# (bench/run.py; see bench/README.md). Every bench appends its figures to build/bench/figures.jsonl;
# the summary printed last shows each with its goal and whether it is met.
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

mkdir -p build/bench
: > build/bench/figures.jsonl
# A bench that fails leaves its figures out; the summary still comes, and the run's status says so.
status=0
run() { "$@" || { echo "!! failed: $*"; status=1; }; }

for b in build/cmake/*/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  run "$b"
done
run node bench/files/run.mjs
echo "== executable size"
stat -c '%s bytes  %n' build/zorvik
node -e 'require("fs").appendFileSync("build/bench/figures.jsonl", JSON.stringify({ area: "executable", figure: "build/zorvik, MB", value: +(require("fs").statSync("build/zorvik").size / 1e6).toFixed(2), goal: null, met: null }) + "\n")'

run node bench/signin/run.mjs
echo "== cl-table against a bare Element Plus table"
run node bench/table/run.mjs
run bash scripts/bench-project-text.sh
echo "== 50,000 departments, menus and dictionary items"
run node bench/large-lists/run.mjs
run node bench/monitor/run.mjs

echo "== zorvik, surf and chromium --app"
export ZORVIK_REPO_DIR="$PWD" ZORVIK_BUILD_DIR="$PWD/build/cmake"
run tests/shell/lib/with-display.sh python3 bench/run.py

node bench/summary.mjs
exit $status
