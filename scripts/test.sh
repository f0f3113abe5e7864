#!/usr/bin/env bash
# Sets up, then builds and runs every test twice: a normal debug build and an ASan + UBSan build.
set -euo pipefail
cd "$(dirname "$0")/.."
# A real window manager and a Wayland compositor for the desktop tests (closing under openbox, the game on sway).
scripts/setup.sh --with openbox --with wmctrl --with sway --with grim debug asan

jobs=$(nproc)
status=0
for preset in debug asan; do
  echo "== ctest --preset $preset"
  ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status
