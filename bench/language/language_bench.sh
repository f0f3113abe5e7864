#!/bin/sh
# The player's language under a private Xvfb: start-up to the first frame with LANGUAGE=de beside the same
# in English (the floor, measured in the same run, alternating), each run's resident memory at its first
# frame (Japanese, whose menus open the CJK fallback face, beside English, which must not), and the time
# from the command that opens each dialog to its first whole frame in Japanese beside English (and beside
# one whole-window present, the dialogs benchmark's own floor).
# Usage: bench/language/language_bench.sh <build folder>   (e.g. build/release)
set -eu
build=${1:?usage: language_bench.sh <build folder>}
runs=${RUNS:-9}
game="$build/run/brixel"
[ -x "$game" ] || { echo "language_bench: $game is not built" >&2; exit 1; }

home=$(mktemp -d "${TMPDIR:-/tmp}/brixel-home-XXXXXX")
mkdir -m 700 "$home/runtime"
export HOME="$home" XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/runtime" SDL_AUDIODRIVER=dummy
unset LC_ALL LC_MESSAGES LANG
. "$(dirname "$0")/../private_xvfb.sh"
start_private_xvfb 1024x768x24
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true; rm -rf "$home"' EXIT

# One start in LANGUAGE $1: "<ms to the first frame> <resident kB then>".
start_once() {
  BRIXEL_TRACE=paint LANGUAGE=$1 "$game" 2>"$home/trace" &
  pid=$!
  i=0
  while ! grep -q 'present .* on the screen' "$home/trace" 2>/dev/null && [ $i -lt 200 ]; do
    sleep 0.02; i=$((i + 1))
  done
  rss=$(awk '/^VmRSS/ { print $2 }' /proc/$pid/status)
  kill $pid; wait $pid 2>/dev/null || true
  ms=$(grep -m1 'present .* on the screen' "$home/trace" | awk '{ print $2 }')
  echo "$ms $rss"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

start_once en >/dev/null  # the font-path cache and the page cache warm, for both alike
for i in $(seq "$runs"); do
  start_once en >>"$home/en"
  start_once de >>"$home/de"
  start_once ja >>"$home/ja"
done
en_ms=$(cut -d' ' -f1 "$home/en" | median)
de_ms=$(cut -d' ' -f1 "$home/de" | median)
ja_ms=$(cut -d' ' -f1 "$home/ja" | median)
en_kb=$(cut -d' ' -f2 "$home/en" | median)
de_kb=$(cut -d' ' -f2 "$home/de" | median)
ja_kb=$(cut -d' ' -f2 "$home/ja" | median)
echo "Start-up to the first frame, median of $runs alternating runs (goal: German no more than 2 ms over English):"
awk -v e="$en_ms" -v d="$de_ms" -v j="$ja_ms" 'BEGIN {
  printf "  LANGUAGE=de %8.2f ms   floor (English) %8.2f ms   difference %+6.2f ms   ratio %5.3f\n", d, e, d - e, d / e
  printf "  LANGUAGE=ja %8.2f ms   floor (English) %8.2f ms   difference %+6.2f ms   ratio %5.3f\n", j, e, j - e, j / e }'
echo "Resident memory at the first frame, median (goal: English unchanged; the fallback face only in Japanese):"
awk -v e="$en_kb" -v d="$de_kb" -v j="$ja_kb" 'BEGIN {
  printf "  LANGUAGE=de %8d kB   floor (English) %8d kB   ratio %5.3f\n", d, e, d / e
  printf "  LANGUAGE=ja %8d kB   floor (English) %8d kB   ratio %5.3f\n", j, e, j / e }'

if [ -x "$build/bench/window/dialog_window" ]; then
  for language in en ja; do
    echo "Dialogs with LANGUAGE=$language:"
    LANGUAGE=$language "$build/bench/window/dialog_window" | sed 's/^/  /'
  done
fi
