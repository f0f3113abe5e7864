#!/bin/sh
# The kept files under attack: a game's end meeting a score lock another process holds (the gaps between
# repaints while it waits, beside a plain message loop's; when the player is told; whether the entry reaches
# the file at the next game's end), and 200 writers killed mid-write (torn files, temporary files left after
# the next start). Under a private Xvfb, with a private home in the build folder (a real disk, not a tmpfs).
# Usage: bench/records/files_bench.sh <build folder>   (e.g. build/release)
set -eu
build=${1:?usage: files_bench.sh <build folder>}
bin="$build/bench/records"
command -v Xvfb >/dev/null || { echo "files_bench: Xvfb is not installed" >&2; exit 1; }
. "$(dirname "$0")/../private_home.sh"
. "$(dirname "$0")/../private_xvfb.sh"
start_private_home "$bin"
echo "writing under $home: $(stat -f -c %T "$home"); load: $(uptime)"
start_private_xvfb 1280x1024x24

TMPDIR="$home" SDL_AUDIODRIVER=dummy "$bin/lock_wait_bench"
