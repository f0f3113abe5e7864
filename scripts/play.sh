#!/usr/bin/env bash
# Sets up, builds only what the game needs (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: Brixel needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  echo "Start it from a terminal inside your desktop, or try: xvfb-run -s '-screen 0 1024x768x24' scripts/play.sh" >&2
  exit 1
fi
scripts/setup.sh --target brixel release

game=build/release/run/brixel
if [ ! -x "$game" ]; then
  echo "The build finished, but the game itself is not built yet (no $game)." >&2
  exit 1
fi
echo "Starting Brixel"
# The game finds its pictures and music beside itself, wherever it is started from.
exec "$game"
