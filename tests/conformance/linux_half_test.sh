#!/usr/bin/env bash
# The conformance program's Linux half, checked without Wine: runs it on SDL's dummy driver and compares its
# report with the recorded Wine report (wine-report.txt, kept true by scripts/wine-conformance.sh)
# through the list of deliberate differences.
# Usage: linux_half_test.sh PROGRAM WORK_FOLDER   (BRIXEL_SOURCE_DIR, BRIXEL_TESTDATA_DIR from ctest)
# Without the BMP test suite the rest is still compared, and the test ends as skipped (77) when that agrees.
set -euo pipefail
program=$1
work=$2
here=$BRIXEL_SOURCE_DIR/tests/conformance
suite=$BRIXEL_TESTDATA_DIR/bmpsuite

mkdir -p "$work"
rm -f "$work/ours-report.txt"
without=()
if [ ! -d "$suite/g" ]; then
  echo "note: the BMP test suite is not at $suite; the observations of LoadImageA on it are left out"
  without=(--without image.)
fi
(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" ours-report.txt "$suite")
python3 "$here/compare.py" "$work/ours-report.txt" "$here/wine-report.txt" \
  --differences "$here/deliberate-differences.txt" "${without[@]}"
if [ ${#without[@]} -gt 0 ]; then
  # The rest agreed; the part that needs the suite is skipped, and ctest says so (SKIP_RETURN_CODE).
  echo "skipped: the LoadImageA observations need the BMP test suite, absent at $suite"
  exit 77
fi
