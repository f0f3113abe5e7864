#!/usr/bin/env bash
# Checks our Windows-style layer against Wine: builds the conformance program twice (on Linux against
# platform/winapi.h, for Windows with MinGW against the real windows.h), runs both on a private Xvfb and
# compares the two reports through tests/conformance/deliberate-differences.txt.
# Usage: scripts/wine-conformance.sh [--record]
#   --record copies Wine's report over tests/conformance/wine-report.txt (the copy the Linux-only ctest
#   compares against) instead of failing when the two differ; review the diff before committing it.
# Wine sees only the fonts this script installs (a private fontconfig and a private prefix), so its report,
# text widths included, is the same on any machine whatever else is installed there.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd -P)

record=0
if [ "${1:-}" = --record ]; then
  record=1
elif [ $# -gt 0 ]; then
  echo "usage: scripts/wine-conformance.sh [--record]" >&2
  exit 2
fi

started=$(date +%s.%N)
seconds_since() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }

# What the comparison needs beyond the usual packages, and the Linux half (debug preset). The fonts are the
# ones Wine's own package recommends: Liberation stands in for Windows' Arial, Times and Courier, and Wine's
# own fonts for Tahoma, MS Sans Serif and the system font. They are the only fonts Wine is shown (below).
wine_fonts=(fonts-liberation fonts-wine)
with=()
for package in g++-mingw-w64-x86-64 wine wine64 xvfb "${wine_fonts[@]}"; do
  with+=(--with "$package")
done
scripts/setup.sh "${with[@]}" --target conformance debug

out=build/wine-conformance
mkdir -p "$out"
# Both halves, Wine's first start included (which adds menus and file types to a home folder), run with a
# home folder of their own, so the run leaves nothing in the home folder of whoever starts it.
home=$root/$out/home
rm -rf "$home"
mkdir -p "$home/.cache" "$home/.config" "$home/.local/share"
export HOME=$home XDG_CACHE_HOME=$home/.cache XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
# The shared test images live beside the clone, unless BRIXEL_TESTDATA_DIR (as for ctest) says otherwise.
suite=${BRIXEL_TESTDATA_DIR:-$(cd .. && pwd -P)/shared/testdata}/bmpsuite
without=()
if [ ! -d "$suite/g" ]; then
  echo "The BMP test suite is not at $suite; its observations are left out."
  without=(--without image.)
fi

# The Windows half: the same sources and the game's resource script, statically linked so that Wine needs no
# DLL beyond its own user32 and gdi32.
echo "Building the Windows half with MinGW"
x86_64-w64-mingw32-windres -I shell -I . shell/brixel.rc -O coff -o "$out/brixel_rc.o"
# Every source of tests/conformance, as its CMakeLists.txt takes them for the Linux half.
x86_64-w64-mingw32-g++ -std=c++20 -O2 -Wall -Wextra -Werror -I . \
  tests/conformance/*.cpp "$out/brixel_rc.o" \
  -static -static-libgcc -static-libstdc++ -mwindows -luser32 -lgdi32 -o "$out/conformance.exe"

# A private X server on a display nobody uses: Xvfb picks the number itself and tells it through a file.
xvfb_pid=
wine_prefix=$root/$out/wine-prefix
stop() {
  if [ -d "$wine_prefix" ]; then
    WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
  fi
}
trap stop EXIT
rm -f "$out/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$out/display" ] && break
  sleep 0.1
done
if [ ! -s "$out/display" ]; then
  echo "error: Xvfb did not start; its output is in $out/xvfb.log" >&2
  exit 1
fi
export DISPLAY=:$(head -n 1 "$out/display")

# A fontconfig of Wine's own that offers only the font packages above, with its cache in the build folder:
# fonts installed for other programs (DejaVu, URW, ...) would otherwise change which face Wine substitutes
# for a Windows font, and with it every text width in the report.
fontconfig=$root/$out/fontconfig
mkdir -p "$fontconfig/cache"
{
  echo '<?xml version="1.0"?>'
  echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
  echo '<fontconfig>'
  for package in "${wine_fonts[@]}"; do
    dpkg-query -L "$package" | grep -E '\.(ttf|otf|ttc|fon|pfb)$' | xargs -r -n 1 dirname | sort -u |
      sed 's|.*|  <dir>&</dir>|'
  done
  echo "  <cachedir>$fontconfig/cache</cachedir>"
  # Debian's default rendering (grey antialiasing, slight hinting) and the aliases that send a Windows
  # font's name to its metric twin, from fontconfig's own files rather than /etc/fonts/conf.d, which other
  # packages and the machine's owner change.
  for rule in 10-hinting-slight 10-scale-bitmap-fonts 10-yes-antialias 11-lcdfilter-default \
    30-metric-aliases 45-latin 49-sansserif 60-latin 90-synthetic; do
    echo "  <include>/usr/share/fontconfig/conf.avail/$rule.conf</include>"
  done
  echo '</fontconfig>'
} >"$fontconfig/fonts.conf.new"
mv "$fontconfig/fonts.conf.new" "$fontconfig/fonts.conf"

# Wine in a prefix of its own, quiet, without the Mono and Gecko installers that would ask questions. Wine
# keeps what it learnt of the fonts in the prefix, so a prefix made under other fonts is made anew.
# Only Wine gets the private fontconfig: the Linux half finds its font as the game does.
export WINEPREFIX=$wine_prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_fonts_env=(env FONTCONFIG_FILE="$fontconfig/fonts.conf")
if ! cmp -s "$fontconfig/fonts.conf" "$WINEPREFIX/brixel-fonts.conf"; then
  rm -rf "$WINEPREFIX"
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $out/wine-prefix (Wine's first start)"
  boot=$(date +%s.%N)
  "${wine_fonts_env[@]}" wineboot --init >"$out/wineboot.log" 2>&1
  "${wine_fonts_env[@]}" wineserver -w
  echo "Wine's first start took $(seconds_since "$boot") s"
  cp "$fontconfig/fonts.conf" "$WINEPREFIX/brixel-fonts.conf"
fi

echo "Running both halves on display $DISPLAY (what they say on stderr: $out/*-stderr.txt)"
rm -f "$out/ours-report.txt" "$out/wine-report.txt"
(cd "$out" && timeout 120 "$root/build/debug/tests/conformance/conformance" ours-report.txt "$suite" \
  2>ours-stderr.txt) || { echo "error: the Linux half failed (status $?)" >&2; exit 1; }
(cd "$out" && timeout 300 "${wine_fonts_env[@]}" wine conformance.exe wine-report.txt "$suite" 2>wine-stderr.txt) ||
  { echo "error: the Windows half failed under Wine (status $?)" >&2; exit 1; }

echo "== ours ($out/ours-report.txt) against Wine ($out/wine-report.txt)"
status=0
python3 tests/conformance/compare.py "$out/ours-report.txt" "$out/wine-report.txt" \
  --differences tests/conformance/deliberate-differences.txt "${without[@]}" || status=1

# The copy of Wine's report that the Linux-only ctest compares against must still be what Wine says.
recorded=tests/conformance/wine-report.txt
if [ "$record" = 1 ]; then
  cp "$out/wine-report.txt" "$recorded"
  echo "Recorded Wine's report as $recorded; review 'git diff $recorded' before committing it."
elif [ ! -f "$recorded" ]; then
  echo "error: $recorded is missing; make it with scripts/wine-conformance.sh --record" >&2
  status=1
else
  echo "== the recorded Wine report ($recorded) against this run"
  if python3 tests/conformance/compare.py "$recorded" "$out/wine-report.txt" "${without[@]}" \
    --names recorded,this-run >"$out/recorded.txt"; then
    echo "the recorded Wine report is still true"
  else
    cat "$out/recorded.txt"
    echo "error: $recorded is out of date; see scripts/wine-conformance.sh --record" >&2
    status=1
  fi
fi

echo "Whole run: $(seconds_since "$started") s"
exit $status
