#!/usr/bin/env bash
# Installs the Debian packages Brixel needs (only those missing), then configures and builds the given presets.
# Usage: scripts/setup.sh PRESET...
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core libopenmpt-dev
  libgtest-dev libgmock-dev libbenchmark-dev libx11-dev libxtst-dev
  xvfb xauth xdotool imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "error: these packages are missing and I cannot install them without root or sudo:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    echo "Run that command as root, then run this one again." >&2
    exit 1
  fi
fi

for preset in "$@"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
