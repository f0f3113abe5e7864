#!/usr/bin/env bash
# Installs the Debian packages Brixel needs (only those missing), then configures and builds the given presets.
# Usage: scripts/setup.sh [--with PACKAGE]... [--target TARGET] [PRESET...]
#   --with also installs that package when it is missing (a tool only one script needs, such as Wine);
#   --target builds only that target (and what it needs) instead of everything; no preset: packages only.
set -euo pipefail
cd "$(dirname "$0")/.."

target=()
extra=()
what="everything (the game, every test and benchmark)"
while [ $# -gt 0 ]; do
  case "$1" in
    --with) extra+=("$2"); shift 2 ;;
    --target) target=(--target "$2"); what="$2 (and only what it needs)"; shift 2 ;;
    *) break ;;
  esac
done

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core libopenmpt-dev
  gettext fonts-noto-cjk
  libgtest-dev libgmock-dev libbenchmark-dev libx11-dev libxtst-dev libspeechd-dev
  zlib1g-dev
  xvfb xauth xdotool imagemagick x11-utils
  desktop-file-utils appstream dpkg-dev lintian python3
  "${extra[@]}"
)

missing=()
for p in "${packages[@]}"; do
  # Read whole, then matched: `| grep -q` under pipefail fails when grep ends before the writer has written.
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  if [[ $status != *"install ok installed"* ]]; then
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

# A build folder configured from another path (the clone was moved or copied) or with another generator makes
# CMake refuse with an error about its cache; such a folder holds nothing worth keeping, so configure it afresh.
configure() {
  local preset=$1 cache=build/$1/CMakeCache.txt
  if [ -f "$cache" ]; then
    local home generator
    home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
    generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")
    if [ "$home" != "$(pwd -P)" ] || [ "$generator" != "Ninja" ]; then
      echo "build/$preset was configured for ${home:-another folder} (${generator:-unknown generator}); configuring it afresh for this one."
      rm -rf "build/$preset/CMakeCache.txt" "build/$preset/CMakeFiles"
    fi
  fi
  cmake --preset "$preset" >/dev/null
}

for preset in "$@"; do
  configure "$preset"
  # Ninja says nothing when all is built; otherwise a first build takes minutes, so say what is happening.
  plan=$(cmake --build --preset "$preset" "${target[@]}" -- -n 2>/dev/null || true)
  if [[ $plan != *"no work to do"* ]]; then
    echo "Building $what in build/$preset; a first build takes a few minutes, later ones seconds."
  fi
  cmake --build --preset "$preset" "${target[@]}"
done
