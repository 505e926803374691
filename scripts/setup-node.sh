#!/usr/bin/env bash
# Makes sure the build has a Node.js it can use: the console's build tools need ^20.19 or >= 22.12.
# A suitable `node` on PATH is used as it is. When there is none, or an older one (Debian 12's own
# is 18), a Node.js release packaged in the npm registry is installed under build/node by the npm
# at hand (Debian's), and build/node/bin holds its node, npm and npx; the Makefile puts that folder
# first on PATH for every build and test step.
#   setup-node.sh                 install when needed (prints what it did)
#   setup-node.sh --suitable V    exit 0 when the version V (as "node --version" prints it) will do
set -euo pipefail
cd "$(dirname "$0")/.."

NEED="^20.19 || >=22.12"
RELEASE=22      # the release line installed: its newest version
DIR=build/node

suitable() {
  [[ ${1:-} =~ ^v?([0-9]+)\.([0-9]+)\.[0-9]+ ]] || return 1
  local major=${BASH_REMATCH[1]} minor=${BASH_REMATCH[2]}
  (( (major == 20 && minor >= 19) || (major == 22 && minor >= 12) || major > 22 ))
}

if [ "${1:-}" = --suitable ]; then
  suitable "${2:-}"
  exit
fi

version_of() { "$1" --version 2>/dev/null || true; }

# Installed here before: still good.
if [ -x "$DIR/bin/node" ] && suitable "$(version_of "$DIR/bin/node")"; then
  echo "Node.js $(version_of "$DIR/bin/node") in $DIR"
  exit 0
fi
found=""
if command -v node >/dev/null 2>&1; then found=$(version_of node); fi
if suitable "$found"; then
  echo "Node.js $found ($(command -v node))"
  exit 0
fi

what=${found:+"Node.js $found"}
echo "${what:-No Node.js} on this machine; the console's build needs $NEED: installing Node.js $RELEASE from the npm registry into $DIR"
if ! command -v npm >/dev/null 2>&1; then
  echo "setup: no npm to install Node.js with: install Debian's npm (apt-get install npm), or a Node.js $NEED, and run make again" >&2
  exit 1
fi
rm -rf "$DIR"
mkdir -p "$DIR/bin"
if ! npm install --prefix "$DIR" --no-save --no-audit --no-fund --loglevel=error "node@$RELEASE" "npm@10"; then
  echo "setup: npm could not install Node.js $RELEASE from the npm registry into $DIR (see above); install a Node.js $NEED and run make again" >&2
  exit 1
fi
for tool in node npm npx; do ln -sf "../node_modules/.bin/$tool" "$DIR/bin/$tool"; done
got=$(version_of "$DIR/bin/node")
if ! suitable "$got"; then
  echo "setup: the Node.js installed into $DIR answers \"$got\", not a version of $NEED; install a Node.js $NEED and run make again" >&2
  exit 1
fi
echo "Node.js $got in $DIR: make uses it for every build and test step"
