#!/usr/bin/env bash
# Installs everything Zorvik needs to build, run and test on Debian 12.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
PKGS=(
  build-essential cmake pkg-config git curl ca-certificates
  libgtk-3-dev libwebkit2gtk-4.1-dev libgl1-mesa-dri libegl-mesa0 bubblewrap xdg-dbus-proxy
  nlohmann-json3-dev libpng-dev libsodium-dev libcurl4-openssl-dev libbrotli-dev brotli
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb x11-utils xauth xdotool trayer webkit2gtk-driver dbus dbus-x11
  chromium minisign openssl iproute2 imagemagick python3 fonts-wqy-microhei
)
# The machine image may bring its own Node.js (with npm); take Debian's only when there is none.
# Debian 12's Node.js (18) is too old for the console's build tools: it only runs the npm that
# setup-node.sh then fetches a suitable Node.js with.
command -v node >/dev/null || PKGS+=(nodejs)
command -v npm >/dev/null || PKGS+=(npm)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
bash "$(dirname "$0")/setup-node.sh"
