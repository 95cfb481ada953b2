#!/usr/bin/env bash
# Makes the Windows Installer package zindleclock-VERSION-x64.msi with wixl (msitools) from a
# Release build of the Windows target: tools/zindleclock.wxs with the build's .scr, its icon and
# the project version.
#
# Usage: tools/make-msi.sh BUILD_DIR DIST_DIR [VERSION]
# VERSION (default: the project version of BUILD_DIR) lets the tests make an older or newer
# package of the same .scr.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "$1")
dist=$(realpath -m "$2")
version=${3:-$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")}
[ -n "$version" ] || { echo "make-msi.sh: no project version in $build/CMakeCache.txt" >&2; exit 1; }
for file in "$build/zindleclock.scr" "$build/app/zindleclock.ico"; do
  [ -s "$file" ] || { echo "make-msi.sh: $file is missing; build the Windows target first" >&2; exit 1; }
done

mkdir -p "$dist"
# wixl takes the files' paths relative to the folder it runs in.
cd "$build"
wixl -a x64 -D Version="$version" -D Manufacturer="The 3D Zindle Clock developers" \
  -D ScrFile=zindleclock.scr -D IconFile=app/zindleclock.ico \
  -o "$dist/zindleclock-$version-x64.msi" "$root/tools/zindleclock.wxs"
