#!/usr/bin/env bash
# Sets up, builds the release game and packs it with CPack as build/package/brixel_<version>_<arch>.deb
# (install it with `sudo apt install ./build/package/brixel_*.deb` or `sudo dpkg -i`). The package's
# Maintainer field is the cache variable BRIXEL_MAINTAINER (cmake -DBRIXEL_MAINTAINER=... --preset release).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --target brixel release
rm -f build/package/brixel_*.deb
cpack --config build/release/CPackConfig.cmake -B build/package >/dev/null
deb=$(ls build/package/brixel_*.deb)
echo "Built $deb"
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$deb"
fi
