#!/usr/bin/env bash
# Sets up, builds the release game and packs it as build/package/brixel_<version>_<arch>.deb (install it with
# `sudo apt install ./build/package/brixel_*.deb` or `sudo dpkg -i`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --target brixel release
deb=$(scripts/make-deb.sh build/release build/package)
echo "Built $deb"
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$deb"
fi
