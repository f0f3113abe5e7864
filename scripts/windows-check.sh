#!/usr/bin/env bash
# The Windows half of CI: builds the Windows zip (scripts/windows-build.sh), then plays brixel.exe under Wine
# on a private Xvfb (tests/e2e/windows_e2e_test.cpp, through ctest in the debug build). Skips, saying why and
# with status 0, when what it needs cannot be had here: MinGW or Wine not installable, or Debian's libopenmpt
# source not reachable for a first cross-build. A build or test that fails fails the run.
# Usage: scripts/windows-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)

skip() {
  echo "SKIPPED the Windows half: $*"
  exit 0
}

scripts/setup.sh --with g++-mingw-w64-x86-64-posix --with wine --with wine64 --with xvfb --with dpkg-dev ||
  skip "MinGW's posix compilers, Wine or Xvfb could not be installed (above)"
status=0
scripts/windows-libopenmpt.sh >/dev/null || status=$?
if [ "$status" = 77 ]; then
  skip "Debian's libopenmpt source package could not be fetched for the first cross-build (above)"
elif [ "$status" != 0 ]; then
  exit "$status"
fi
scripts/windows-build.sh
scripts/setup.sh --target windows_e2e_tests debug
echo "== ctest --preset debug -R '^windows_e2e\.' (its whole output: build/windows/e2e.log)"
log=build/windows/e2e.log
result=0
ctest --preset debug -R '^windows_e2e\.' --output-on-failure --verbose >"$log" 2>&1 || result=$?
grep -E "Wine's first start|Music recorded|First frame|Texts filled|Skipped|SKIPPED|tests passed|\(Failed\)|Failure" "$log" |
  sed 's/^[0-9]*: //' || true
if [ "$result" != 0 ]; then
  echo "error: the Windows build failed under Wine; see $log" >&2
  exit 1
fi
echo "The Windows half took $(($(date +%s) - started)) s"
