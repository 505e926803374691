#!/usr/bin/env bash
# The project text page at scale: headless Chromium, then the real shell (WebKit) under a virtual
# display when the test shell is built, and the ratio WebKit/Chromium of each time.
set -euo pipefail
cd "$(dirname "$0")/.."
TEXTS="${ZORVIK_BENCH_TEXTS:-2000}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

echo "== project text page (Chromium)"
node bench/project-text/run.mjs --texts "$TEXTS" | tee "$out/chromium.txt"

shell_bin="${ZORVIK_TEST_BIN:-build/cmake/src/zorvik-test-shell}"
if [ ! -x "$shell_bin" ]; then
  echo "(no test shell at $shell_bin: the WebKit figures are skipped)"
  exit 0
fi
echo "== project text page (the shell, WebKit)"
ZORVIK_TEST_BIN="$(realpath "$shell_bin")" ZORVIK_REPO_DIR="$PWD" tests/shell/lib/with-display.sh \
  python3 bench/project-text/shell.py "$TEXTS" | tee "$out/webkit.txt"

node -e '
  const fs = require("fs")
  const read = (f) => JSON.parse(fs.readFileSync(f, "utf8").split("\n").find((l) => l.startsWith("BENCH_JSON ")).slice(11))
  const c = read(process.argv[1]), w = read(process.argv[2])
  for (const k of ["drawnMs", "scrollMs", "keyMedianMs", "keyP95Ms"]) console.log(`  WebKit/Chromium ${k.padEnd(12)} ${(w[k] / c[k]).toFixed(2)}`)
' "$out/chromium.txt" "$out/webkit.txt"
