#!/usr/bin/env bash
# Cross-builds libopenmpt for 64-bit Windows (static, MinGW's posix threads) from Debian's own source package,
# once: the result is kept in a cache folder named by the version, and a later run finds it and does nothing.
# Usage: scripts/windows-libopenmpt.sh   (says what it does on stderr and prints the cache folder's path on stdout; status 77 when
#   the source package cannot be fetched)
#   BRIXEL_BUILD_CACHE chooses the cache's parent folder (default ~/.cache/brixel-build).
# The source is the version the Linux build uses (the installed libopenmpt-dev), fetched through apt with a
# sources list, package lists and download folder of this script's own: the machine's apt setup is neither
# read nor changed, and nothing but the source package is downloaded. dpkg-source checks the files against
# the .dsc's checksums (apt has checked the .dsc against the signed index) before unpacking them.
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(dpkg-query -W -f='${Version}' libopenmpt-dev 2>/dev/null || true)
if [ -z "$version" ]; then
  echo "error: libopenmpt-dev is not installed, so the version to build is unknown; run scripts/setup.sh" >&2
  exit 1
fi
host=x86_64-w64-mingw32
cache=${BRIXEL_BUILD_CACHE:-$HOME/.cache/brixel-build}
prefix=$cache/libopenmpt-$version-$host-posix
if [ -f "$prefix/lib/libopenmpt.a" ] && [ -f "$prefix/include/libopenmpt/libopenmpt.h" ]; then
  echo "libopenmpt $version for Windows is cached in $prefix" >&2
  echo "$prefix"
  exit 0
fi

started=$(date +%s)
work=$cache/work-libopenmpt-$version
rm -rf "$work"
mkdir -p "$work/lists/partial" "$work/archives/partial" "$work/parts" "$work/src"

# A deb-src line for the release this machine runs, signed by Debian's archive key.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:?}")
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $codename main" \
  >"$work/sources.list"
apt_private=(-o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/parts"
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work" -o "Dir::Cache::archives=$work/archives"
  -o "APT::Sandbox::User=root")
echo "Fetching Debian's source package libopenmpt $version" >&2
# Unreachable (no network, no such version): status 77, which the callers take as "cannot be built here".
if ! apt-get "${apt_private[@]}" -qq update ||
  ! (cd "$work/src" && apt-get "${apt_private[@]}" -qq source --download-only "libopenmpt=$version"); then
  echo "error: Debian's source package libopenmpt $version could not be fetched" >&2
  exit 77
fi
dsc=$(ls "$work"/src/libopenmpt_*.dsc)
# dpkg-source refuses a file whose size or checksum differs from the .dsc; the explicit check says which.
(cd "$work/src" && awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $1 "  " $3 }' \
  "$dsc" | sha256sum --check --strict)
# The .dsc's own signature needs the Debian developers' keyring, which is not installed; its checksums come
# from the archive's signed index, which apt checked, so dpkg-source's warning about it is left in its log.
(cd "$work/src" && dpkg-source --require-strong-checksums -x "$dsc" tree >"$work/unpack.log" 2>&1) ||
  { cat "$work/unpack.log" >&2; exit 1; }

# Only the library: no player, examples or tests, and none of the optional codecs (the game plays MOD files).
echo "Cross-building libopenmpt $version for Windows under nice (about 11 minutes of processor time)" >&2
mkdir -p "$work/build"
(cd "$work/build" && nice -n 10 ../src/tree/configure --host=$host --prefix="$prefix.partial" \
  CC=$host-gcc-posix CXX=$host-g++-posix CFLAGS=-O2 CXXFLAGS=-O2 \
  --enable-static --disable-shared --disable-openmpt123 --disable-examples --disable-tests \
  --disable-doxygen-doc --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
  --without-pulseaudio --without-portaudio --without-portaudiocpp --without-sdl2 --without-sndfile \
  --without-flac >"$work/configure.log" 2>&1) ||
  { echo "error: libopenmpt's configure failed; see $work/configure.log" >&2; exit 1; }
(cd "$work/build" && nice -n 10 make -j "$(nproc)" >"$work/make.log" 2>&1 && make install >>"$work/make.log" 2>&1) ||
  { echo "error: libopenmpt's build failed; see $work/make.log" >&2; exit 1; }
rm -rf "$prefix"
mv "$prefix.partial" "$prefix"
rm -rf "$work"
echo "libopenmpt $version for Windows built in $(($(date +%s) - started)) s into $prefix" >&2
echo "$prefix"
