#!/usr/bin/env bash
# Packs a built tree into a Debian package with the Debian layout (/usr/games/brixel, /usr/share/games/brixel/),
# its Depends computed from the binary. Prints the package's path.
# Usage: scripts/make-deb.sh BUILD-FOLDER OUTPUT-FOLDER
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD-FOLDER OUTPUT-FOLDER" >&2
  exit 2
fi
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
app_id=$(sed -n 's/^.*<id>\(.*\)<\/id>.*$/\1/p' "$build/desktop/"*.metainfo.xml)
arch=$(dpkg --print-architecture)
if [ -z "$version" ] || [ -z "$app_id" ]; then
  echo "error: $build is not a configured Brixel build folder" >&2
  exit 1
fi

# Whoever publishes the package puts their own name here; .invalid is a domain nobody owns.
maintainer=${BRIXEL_MAINTAINER:-The Brixel developers <brixel@brixel.invalid>}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/root
umask 022

cmake --install "$build" --prefix "$stage/usr" --strip >/dev/null
# Debian keeps games and their data apart from other programs; the game looks in both layouts.
mkdir -p "$stage/usr/games" "$stage/usr/share/games"
mv "$stage/usr/bin/brixel" "$stage/usr/games/brixel"
rmdir "$stage/usr/bin"
mv "$stage/usr/share/brixel" "$stage/usr/share/games/brixel"
gzip -9n "$stage/usr/share/man/man6/brixel.6"
doc=$stage/usr/share/doc/brixel
mkdir -p "$doc"
cp "$source_dir/desktop/copyright" "$doc/copyright"
cat > "$work/changelog" <<CHANGES
brixel ($version) unstable; urgency=medium

  * Packaged from the source tree by scripts/package.sh.

 -- $maintainer  $(date -R -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}")
CHANGES
gzip -9nc "$work/changelog" > "$doc/changelog.gz"
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/usr/games/brixel"

# dpkg-shlibdeps reads the libraries the binary links and names the packages that hold them; it insists on a
# debian/control beside it. The font is found through fontconfig at run time, so no library names it.
mkdir -p "$work/debian"
printf 'Source: brixel\n\nPackage: brixel\nArchitecture: any\n' > "$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O -eroot/usr/games/brixel 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
depends="$depends, fonts-dejavu-core"

mkdir -p "$stage/DEBIAN"
(cd "$stage" && find usr -type f -exec md5sum {} + | sort -k2) > "$stage/DEBIAN/md5sums"
cat > "$stage/DEBIAN/control" <<CONTROL
Package: brixel
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends
Section: games
Priority: optional
Description: tile-removal puzzle game
 Click a group of touching tiles of one colour to remove it: the tiles
 above fall down and empty columns close up. A group of n tiles scores
 n x n points; clear the board to reach the next level.
CONTROL

deb=$out/brixel_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
