#!/usr/bin/env bash
# Sets up, then builds and runs every test twice: a normal debug build and an ASan + UBSan build.
set -euo pipefail
cd "$(dirname "$0")/.."
# The sound-server tests (tests/e2e/sound_server_e2e_test.cpp) start private PulseAudio and PipeWire servers.
scripts/setup.sh --with pulseaudio --with pulseaudio-utils --with pipewire --with pipewire-pulse \
  --with wireplumber --with dbus-daemon debug asan

jobs=$(nproc)
status=0
for preset in debug asan; do
  echo "== ctest --preset $preset"
  ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status
