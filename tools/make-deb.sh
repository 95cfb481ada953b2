#!/usr/bin/env bash
# Makes the Debian package zindleclock_VERSION_amd64.deb from a Release build of the Linux
# program: the files of "cmake --install" (the saver where Debian's XScreenSaver looks, its
# settings description, the man page, the settings dialog's desktop entry and MATE's screensaver
# entry), stripped, plus the copyright file in Debian's machine-readable format and a changelog.
# The dependencies come from dpkg-shlibdeps, from the libraries the program really loads.
#
# Usage: tools/make-deb.sh BUILD_DIR DIST_DIR
# ZC_MAINTAINER ("Name <address>") overrides the package's maintainer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "$1")
dist=$(realpath -m "$2")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "make-deb.sh: no project version in $build/CMakeCache.txt" >&2; exit 1; }
maintainer=${ZC_MAINTAINER:-3D Zindle Clock developers <zindleclock@example.org>}
package=zindleclock
architecture=$(dpkg --print-architecture)

# dpkg-shlibdeps reads debian/control and wants the files in debian/PACKAGE.
work=$build/deb
stage=$work/debian/$package
rm -rf "$work"
mkdir -p "$stage/DEBIAN"
DESTDIR="$stage" cmake --install "$build" --prefix /usr --strip >"$work/install.log"

doc=$stage/usr/share/doc/$package
mkdir -p "$doc"
gzip -9n "$stage/usr/share/man/man6/zindleclock.6"
{
  echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
  echo "Upstream-Name: 3D Zindle Clock 2"
  echo
  echo "Files: *"
  echo "Copyright: $(sed -n 's/^Copyright (c) //p' "$root/LICENSE")"
  echo "License: Expat"
  sed '1,4d; s/^$/./; s/^/ /' "$root/LICENSE"
} >"$doc/copyright"
# A native package (the version has no Debian revision): its changelog is changelog.gz.
{
  echo "$package ($version) unstable; urgency=medium"
  echo
  echo "  * Release $version."
  echo
  echo " -- $maintainer  $(date -R -d "@${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}")"
} | gzip -9n >"$doc/changelog.gz"

printf 'Source: %s\n\nPackage: %s\nArchitecture: %s\n' "$package" "$package" "$architecture" \
  >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O "$stage/usr/libexec/xscreensaver/zindleclock" |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "make-deb.sh: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

cat >"$stage/DEBIAN/control" <<EOF
Package: $package
Version: $version
Architecture: $architecture
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends
Enhances: xscreensaver, mate-screensaver
Section: x11
Priority: optional
Description: animated 3D clock screensaver
 A golden clock floats in front of a sky dome whose sun slowly rises and
 sets: three bar hands, fourteen wobbling extruded numerals and an extruded
 title of your own. It runs as an XScreenSaver display mode and is listed by
 MATE's screensaver; a small dialog edits the title.
EOF
(cd "$stage" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z | xargs -0 md5sum) \
  >"$stage/DEBIAN/md5sums"
chmod -R u=rwX,go=rX "$stage"

mkdir -p "$dist"
dpkg-deb --build --root-owner-group -Zxz "$stage" "$dist/${package}_${version}_${architecture}.deb"
