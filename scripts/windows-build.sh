#!/usr/bin/env bash
# Builds the game for 64-bit Windows: build/windows/brixel.exe with its pictures and music.mod beside it, and
# the zip build/windows/brixel-<version>-win64.zip. Installs what it needs (MinGW's posix-threads compilers,
# and the Linux build's generators for the pictures and the music), cross-builds libopenmpt once into its
# cache (scripts/windows-libopenmpt.sh), then builds the game from windows/CMakeLists.txt.
# Usage: scripts/windows-build.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd -P)
started=$(date +%s)

# The pictures and music are drawn and composed by the Linux build's generators, as for the Linux game.
scripts/setup.sh --with g++-mingw-w64-x86-64-posix --with dpkg-dev --target assets debug
prefix=$(scripts/windows-libopenmpt.sh)

out=$root/build/windows
werror=OFF
if [ -n "${CI:-}" ]; then
  werror=ON
fi
cmake -S windows -B "$out/cmake" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/windows/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBRIXEL_LIBOPENMPT_PREFIX="$prefix" -DBRIXEL_OUTPUT_DIR="$out" \
  -DBRIXEL_WERROR=$werror >/dev/null
nice -n 10 cmake --build "$out/cmake"
x86_64-w64-mingw32-strip "$out/brixel.exe"

# The data files the game reads from its own folder: the pictures the source names and the music.
pictures=$(grep -o '"[^"]*\.bmp"' presentation/PictureFiles.h | tr -d '"')
for name in $pictures music.mod; do
  cp "build/debug/run/$name" "$out/$name"
done

# Statically linked: every DLL the exe asks for must be one that Windows itself has.
imports=$(x86_64-w64-mingw32-objdump -p "$out/brixel.exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
for dll in $imports; do
  case "$dll" in
    kernel32.dll | user32.dll | gdi32.dll | winmm.dll | shell32.dll | advapi32.dll | secur32.dll | msvcrt.dll | \
      api-ms-win-*.dll) ;;
    *)
      echo "error: brixel.exe needs $dll, which is not part of Windows" >&2
      exit 1
      ;;
  esac
done

# The zip: one folder named after the version, with the game, its files, the licence and a short read-me.
version=$(sed -n 's/^project(brixel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
folder=brixel-$version
stage=$out/zip/$folder
rm -rf "$out/zip"
mkdir -p "$stage"
cp "$out/brixel.exe" "$out/music.mod" "$stage/"
for name in $pictures; do
  cp "$out/$name" "$stage/"
done
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
sed 's/$/\r/' windows/README.txt >"$stage/README.txt"
zip=$out/brixel-$version-win64.zip
rm -f "$zip"
(cd "$out/zip" && python3 -m zipfile -c "$zip" "$folder")
echo "Built $out/brixel.exe ($(stat -c %s "$out/brixel.exe") bytes; DLLs: $(echo $imports)) and $zip in $(($(date +%s) - started)) s"
