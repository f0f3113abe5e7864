#!/usr/bin/env bash
# Prints the figures of the generated music.mod beside their goals, without listening: size, time before
# anything repeats, loudness, loudness range, true peak, clipping, clicks, the loop's seam, each sample's
# start and brightness, and a table of every section's loudness and spectrum over two rounds of the loop.
# Usage: scripts/music-report.sh [PRESET]   (default: debug; builds music.mod and the report first)
# The render is openmpt123's (libopenmpt's defaults, as the game plays it, at the game's 44100 Hz); where
# ffmpeg is present its EBU R128 meter measures the same render as a second opinion.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-debug}

scripts/setup.sh --with openmpt123 --with ffmpeg --target music_report "$preset"

module=build/$preset/run/music.mod
report=build/$preset/tests/assets/music_report
rate=44100
render() {
  # Looping for ever as in the game; the reader stops it once it has what it needs.
  openmpt123 --batch --quiet --stdout --float --samplerate "$rate" --repeat -1 "$module" 2>/dev/null || true
}

render | "$report" "$module" "$rate"

if command -v ffmpeg >/dev/null 2>&1; then
  # The same span the report measured: the intro and two rounds of the loop.
  seconds=$("$report" "$module" "$rate" --length)
  echo
  echo "ffmpeg's EBU R128 meter over the same ${seconds} s (a second opinion on the figures above):"
  render | head -c "$(awk -v s="$seconds" -v r="$rate" 'BEGIN { printf "%d", s * r * 8 }')" |
    nice ffmpeg -hide_banner -nostats -f f32le -ar "$rate" -ac 2 -i - -af ebur128=peak=true -f null - 2>&1 |
    sed -n '/Summary:/,$p' | grep -E 'I:|LRA:|Peak:' | sed 's/^ */  /'
fi
