#!/usr/bin/env bash
# Sets up, then builds and runs every test twice: a normal debug build and an ASan + UBSan build.
set -euo pipefail
cd "$(dirname "$0")/.."
# The desktop tests start real parts privately: PulseAudio and PipeWire servers (sound_server_e2e_test.cpp), a
# window manager (closing under openbox), a Wayland compositor (the game on sway) and a speech service
# (speech-dispatcher speaking through espeak-ng, for spoken play).
scripts/setup.sh --with pulseaudio --with pulseaudio-utils --with pipewire --with pipewire-pulse \
  --with wireplumber --with dbus-daemon --with openbox --with wmctrl --with sway --with grim \
  --with speech-dispatcher --with speech-dispatcher-espeak-ng --with espeak-ng debug asan

jobs=$(nproc)
status=0
for preset in debug asan; do
  echo "== ctest --preset $preset"
  ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status
