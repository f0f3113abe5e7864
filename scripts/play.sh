#!/usr/bin/env bash
# Sets up, builds the release game and starts it from its run folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release

run_dir=build/release/run
if [ ! -x "$run_dir/brixel" ]; then
  echo "The build finished, but the game itself is not built yet (no $run_dir/brixel)." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: Brixel needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  echo "Start it from a terminal inside your desktop, or try: xvfb-run -s '-screen 0 1024x768x24' scripts/play.sh" >&2
  exit 1
fi
cd "$run_dir"
exec ./brixel
