#!/usr/bin/env bash
# Runs every test: the console's layer check, shell unit and X11 tests (ctest), console unit tests
# (Vitest), end-to-end tests.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
# A console import that points up a layer fails the build.
node build-tools/layers.mjs || status=1
ctest --test-dir build/cmake --output-on-failure -j "$(nproc)" || status=1
npx vitest run || status=1
if [ -f tests/e2e/run.mjs ]; then node tests/e2e/run.mjs || status=1; fi
exit $status
