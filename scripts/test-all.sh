#!/usr/bin/env bash
# Runs every test: the console's layer check, the tests' type check, shell unit and X11 tests
# (ctest), console unit tests (Vitest), end-to-end tests. With step names as arguments, only those
# (layers, types, ctest, vitest, e2e). A suite that finds nothing to run fails: a build without its
# test targets, or a missing runner, never passes as an empty success.
set -uo pipefail
cd "$(dirname "$0")/.."
steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(layers types ctest vitest e2e)
status=0
for step in "${steps[@]}"; do
  case "$step" in
    # A console import that points up a layer fails.
    layers) node build-tools/layers.mjs || status=1 ;;
    # Vitest runs the tests without checking their types (type-level checks included): vue-tsc does.
    types) npx vue-tsc --noEmit -p tsconfig.test.json || status=1 ;;
    ctest) ctest --test-dir build/cmake --output-on-failure --no-tests=error -j "$(nproc)" || status=1 ;;
    vitest) npx vitest run || status=1 ;;
    e2e) node tests/e2e/run.mjs || status=1 ;;
    *) echo "test-all.sh: no step \"$step\" (layers, types, ctest, vitest, e2e)" >&2; status=1 ;;
  esac
done
exit $status
