#!/usr/bin/env bash
# Sets up, then builds and runs every test twice: a normal debug build and an ASan + UBSan build.
set -euo pipefail
cd "$(dirname "$0")/.."
# The desktop tests start real parts privately: PulseAudio and PipeWire servers (sound_server_e2e_test.cpp), a
# window manager (closing under openbox), a Wayland compositor (the game on sway) and a speech service
# (speech-dispatcher speaking through espeak-ng, for spoken play), and GNOME's screen-reader setting read by
# gsettings from a settings store of the test's own (its program and the desktop's schemas).
scripts/setup.sh --with pulseaudio --with pulseaudio-utils --with pipewire --with pipewire-pulse \
  --with wireplumber --with dbus-daemon --with openbox --with wmctrl --with sway --with grim \
  --with speech-dispatcher --with speech-dispatcher-espeak-ng --with espeak-ng \
  --with libglib2.0-bin --with gsettings-desktop-schemas debug asan

jobs=$(nproc)
status=0
for preset in debug asan; do
  echo "== ctest --preset $preset"
  ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status
