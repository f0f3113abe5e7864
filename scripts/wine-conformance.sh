#!/usr/bin/env bash
# Checks our Windows-style layer against Windows as Wine runs it: builds the conformance program twice (on
# Linux against platform/winapi.h, for Windows with MinGW against the real windows.h), runs both on a private
# Xvfb and compares the two reports through tests/conformance/deliberate-differences.txt.
# Usage: scripts/wine-conformance.sh [--record]
#   --record copies the Windows report over tests/conformance/windows-report.txt (the copy the Linux-only
#   ctest compares against) instead of failing when the two differ; review the diff before committing it.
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

# What the comparison needs beyond the usual packages, and the Linux half (debug preset).
scripts/setup.sh --with g++-mingw-w64-x86-64 --with wine --with wine64 --with xvfb --target conformance debug

out=build/wine-conformance
mkdir -p "$out"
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
x86_64-w64-mingw32-windres -I shell shell/brixel.rc -O coff -o "$out/brixel_rc.o"
x86_64-w64-mingw32-g++ -std=c++20 -O2 -Wall -Wextra -Werror -I . \
  tests/conformance/main.cpp tests/conformance/observe.cpp tests/conformance/windows.cpp \
  tests/conformance/gdi.cpp tests/conformance/images.cpp tests/conformance/timers_menus.cpp "$out/brixel_rc.o" \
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

# Wine in a prefix of its own, quiet, without the Mono and Gecko installers that would ask questions.
export WINEPREFIX=$wine_prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $out/wine-prefix (Wine's first start)"
  boot=$(date +%s.%N)
  wineboot --init >"$out/wineboot.log" 2>&1
  wineserver -w
  echo "Wine's first start took $(seconds_since "$boot") s"
fi

echo "Running both halves on display $DISPLAY (what they say on stderr: $out/*-stderr.txt)"
rm -f "$out/ours-report.txt" "$out/windows-report.txt"
(cd "$out" && timeout 120 "$root/build/debug/tests/conformance/conformance" ours-report.txt "$suite" \
  2>ours-stderr.txt) || { echo "error: the Linux half failed (status $?)" >&2; exit 1; }
(cd "$out" && timeout 300 wine conformance.exe windows-report.txt "$suite" 2>windows-stderr.txt) ||
  { echo "error: the Windows half failed under Wine (status $?)" >&2; exit 1; }

echo "== ours ($out/ours-report.txt) against Windows ($out/windows-report.txt)"
status=0
python3 tests/conformance/compare.py "$out/ours-report.txt" "$out/windows-report.txt" \
  --differences tests/conformance/deliberate-differences.txt "${without[@]}" || status=1

# The copy of the Windows report that the Linux-only ctest compares against must still be what Wine says.
recorded=tests/conformance/windows-report.txt
if [ "$record" = 1 ]; then
  cp "$out/windows-report.txt" "$recorded"
  echo "Recorded the Windows report as $recorded; review 'git diff $recorded' before committing it."
elif [ ! -f "$recorded" ]; then
  echo "error: $recorded is missing; make it with scripts/wine-conformance.sh --record" >&2
  status=1
else
  echo "== the recorded Windows report ($recorded) against this run"
  if python3 tests/conformance/compare.py "$recorded" "$out/windows-report.txt" "${without[@]}" \
    --names recorded,this-run >"$out/recorded.txt"; then
    echo "the recorded Windows report is still true"
  else
    cat "$out/recorded.txt"
    echo "error: $recorded is out of date; see scripts/wine-conformance.sh --record" >&2
    status=1
  fi
fi

echo "Whole run: $(seconds_since "$started") s"
exit $status
