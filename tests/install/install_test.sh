#!/usr/bin/env bash
# cmake --install into a fresh prefix: every file where the desktop looks for it, and the validators content.
# Usage: install_test.sh CMAKE BUILD-FOLDER PREFIX APP-ID PICTURE-FILE...
# (the picture files the game loads, as the build lists them). Exit 77 (skipped) when a validator is not
# installed.
set -euo pipefail
cmake=$1 build=$2 prefix=$3 id=$4
shift 4
picture_files=("$@")
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
((${#picture_files[@]})) || fail "no picture files named on the command line"

rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/brixel" ] || fail "bin/brixel is not an executable"
for name in "${picture_files[@]}" music.mod; do
  cmp -s "$build/run/$name" "$prefix/share/brixel/$name" || fail "share/brixel/$name is missing or differs"
done
pictures=$(find "$prefix/share/brixel" -name '*.bmp' | wc -l)
[ "$pictures" = ${#picture_files[@]} ] || fail "share/brixel holds $pictures pictures, not ${#picture_files[@]}"

# Each language's catalogue, as the build compiled it, and its texts in the launcher and the metainfo.
languages=()
while read -r language; do
  case $language in ''|'#'*) continue ;; esac
  languages+=("$language")
  mo=$prefix/share/locale/$language/LC_MESSAGES/brixel.mo
  cmp -s "$build/run/share/locale/$language/LC_MESSAGES/brixel.mo" "$mo" || fail "$mo is missing or differs"
done < "$(dirname "$0")/../../po/LINGUAS"
((${#languages[@]})) || fail "po/LINGUAS names no language"

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
man=$prefix/share/man/man6/brixel.6
for file in "$desktop" "$metainfo" "$man"; do
  [ -f "$file" ] || fail "${file#"$prefix"/} is missing"
done

# The icons: PNG files of the size their folder names (IHDR holds the width and height at bytes 16 to 23).
for size in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ ! -f "$png" ]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3 * 256 + $4, $7 * 256 + $8}')
  [ "$dims" = "$size $size" ] || fail "the ${size}x${size} icon is $dims"
done

if [ -f "$desktop" ]; then
  grep -qx "Categories=Game;LogicGame;" "$desktop" || fail "the launcher is not in Game;LogicGame;"
  grep -qx "Icon=$id" "$desktop" || fail "the launcher does not name the icon $id"
  grep -qx "StartupWMClass=$id" "$desktop" || fail "the launcher's StartupWMClass is not $id"
  grep -qx "Exec=brixel" "$desktop" || fail "the launcher does not start brixel"
fi
if [ -f "$metainfo" ]; then
  for element in "<id>$id</id>" "<summary>" "<description>" "<content_rating type=\"oars-1.1\"" \
    "<project_license>MIT</project_license>" "<launchable type=\"desktop-id\">$id.desktop</launchable>"; do
    grep -qF "$element" "$metainfo" || fail "the metainfo has no $element"
  done
fi
if [ -f "$man" ]; then
  for section in NAME SYNOPSIS DESCRIPTION MENUS FILES ENVIRONMENT "EXIT STATUS"; do
    grep -qx "\.SH $section" "$man" || fail "the man page has no $section section"
  done
  if command -v man >/dev/null 2>&1; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man" 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || fail "man reports: $warnings"
  fi
fi

for language in "${languages[@]}"; do
  grep -q "^Comment\[$language\]=" "$desktop" || fail "the launcher has no Comment in $language"
  grep -q "<summary xml:lang=\"$language\">" "$metainfo" || fail "the metainfo has no summary in $language"
done
grep -qx 'GenericName\[de\]=Steinchen-Legespiel' "$desktop" || fail "the launcher's German GenericName is not ours"
if command -v msgunfmt >/dev/null 2>&1; then
  # Read whole before matching: grep -q ends at its match, and pipefail would count msgunfmt's broken pipe.
  japanese=$(msgunfmt "$prefix/share/locale/ja/LC_MESSAGES/brixel.mo")
  grep -qF 'msgstr "オプション(&O)"' <<<"$japanese" || fail "the Japanese catalogue does not translate the menu"
fi

missing=()
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate reports errors"
else
  missing+=(desktop-file-utils)
fi
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net --no-color "$metainfo" >/dev/null || {
    appstreamcli validate --no-net --no-color "$metainfo" >&2 || true
    fail "appstreamcli validate reports errors"
  }
else
  missing+=(appstream)
fi

if ((failures)); then
  exit 1
fi
if ((${#missing[@]})); then
  echo "SKIPPED the validators: ${missing[*]} not installed (scripts/setup.sh installs them)"
  exit 77
fi
echo "installed into $prefix: game, ${#picture_files[@]} pictures and music.mod, catalogues of ${#languages[@]} languages, translated launcher, 7 icons, metainfo, man page; validators pass"
