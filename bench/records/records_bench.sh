#!/bin/sh
# The kept records' figures: from a normal game's last press to the name dialog's first frame on the screen
# (goal <= 16 ms, beside one repaint of the game's window), under a private Xvfb; and the write of a full
# score file with its flushes (goal <= 5 ms, beside the same bytes written by plain calls). Both write into a
# private home made in the build folder, so on the disk the build is on: the flushes are what is measured,
# and a tmpfs would hide them.
# Usage: bench/records/records_bench.sh <build folder>   (e.g. build/release)
set -eu
build=${1:?usage: records_bench.sh <build folder>}
bin="$build/bench/records"
command -v Xvfb >/dev/null || { echo "records_bench: Xvfb is not installed" >&2; exit 1; }

# The private home, on the build's disk: game_end_bench makes its game's home under it (TMPDIR), and the
# score writes go into it.
. "$(dirname "$0")/../private_home.sh"
. "$(dirname "$0")/../private_xvfb.sh"
start_private_home "$bin"
echo "writing under $home: $(stat -f -c %T "$home")"
start_private_xvfb 1280x1024x24

TMPDIR="$home" BRIXEL_RUN_DIR="${BRIXEL_RUN_DIR:-$build/run}" \
  SDL_AUDIODRIVER=dummy "$bin/game_end_bench"
"$bin/score_write_bench" "$home"
