#!/usr/bin/env bash
# The Debian package packed from this build: its files in the Debian layout, its Depends, no lintian error.
# Leaves the package unpacked in OUTPUT/root for the end-to-end tests of the installed game.
# Usage: package_test.sh SOURCE-FOLDER BUILD-FOLDER OUTPUT APP-ID. Exit 77 (skipped) without dpkg-shlibdeps.
set -euo pipefail
source_dir=$1 build=$2 out=$3 id=$4
if ! command -v dpkg-shlibdeps >/dev/null 2>&1; then
  echo "SKIPPED: dpkg-shlibdeps is not installed (dpkg-dev; scripts/setup.sh installs it)"
  exit 77
fi
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 || { cat "$out.log" >&2; exit 1; }
deb=$(ls "$out"/brixel_*.deb)
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
expected=(./usr/games/brixel ./usr/share/games/brixel/music.mod "./usr/share/applications/$id.desktop"
  "./usr/share/metainfo/$id.metainfo.xml" ./usr/share/man/man6/brixel.6.gz ./usr/share/doc/brixel/copyright)
for file in "$build"/run/*.bmp; do
  expected+=("./usr/share/games/brixel/$(basename "$file")")
done
for size in 16 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$listing" || fail "the package holds no $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libsdl2 libopenmpt0 libfreetype6 libfontconfig1 fonts-dejavu-core; do
  grep -q "$library" <<<"$depends" || fail "Depends names no $library: $depends"
done

if command -v lintian >/dev/null 2>&1; then
  if ! report=$(lintian --fail-on error "$deb" 2>&1); then
    echo "$report" >&2
    fail "lintian reports errors"
  fi
else
  echo "lintian is not installed: the package is not linted"
fi

dpkg-deb -x "$deb" "$out/root"
((failures == 0)) || exit 1
echo "$(basename "$deb"): ${#expected[@]} files checked, Depends: $depends"
