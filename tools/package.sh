#!/usr/bin/env bash
# Makes the release files in dist/ (after tools/install-deps.sh), all named with the project
# version of CMakeLists.txt:
#   zindleclock-VERSION-x64.msi            Windows Installer package (tools/make-msi.sh)
#   zindleclock_VERSION_amd64.deb          Debian package (tools/make-deb.sh)
#   zindleclock-VERSION-windows-x64.zip    the .scr, the Windows part of the README, the licence
#                                          and the third-party notices
#   SHA256SUMS                             over the three
# Builds the Linux program in Release into build-release/ and the Windows one into
# build-windows-release/, only the program and without the tests. The Windows third-party
# libraries are those of build-windows/deps, built there first when missing (once, as
# tools/build-windows.sh does), so the test build and the release build share them.
# Prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$SECONDS
jobs=$(nproc)
dist=$root/dist

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build-release -j "$jobs" --target zindleclock

tools/build-windows-deps.sh build-windows
cmake -S . -B build-windows-release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_FIND_ROOT_PATH="$root/build-windows/deps" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-windows-release -j "$jobs" --target zindleclock

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-release/CMakeCache.txt)
rm -rf "$dist"
mkdir -p "$dist"
tools/make-deb.sh build-release "$dist"
tools/make-msi.sh build-windows-release "$dist"

# The zip's texts get Windows line ends (zip -l) and names Notepad opens.
zip_dir=build-windows-release/zip
rm -rf "$zip_dir"
mkdir -p "$zip_dir"
cp build-windows-release/zindleclock.scr "$zip_dir/"
cp LICENSE "$zip_dir/LICENSE.txt"
cp THIRD-PARTY-NOTICES "$zip_dir/THIRD-PARTY-NOTICES.txt"
# The README's Windows parts: the install steps and the section "On Windows".
awk '/^#+ /{keep = ($0 == "### Windows" || $0 == "## On Windows")} keep' README.md >"$zip_dir/README.txt"
[ -s "$zip_dir/README.txt" ] || { echo "package.sh: README.md has no Windows part" >&2; exit 1; }
zip_file=$dist/zindleclock-$version-windows-x64.zip
(cd "$zip_dir" && zip -q -X "$zip_file" zindleclock.scr && zip -q -X -l "$zip_file" README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt)

(cd "$dist" && sha256sum "zindleclock-$version-x64.msi" "zindleclock_${version}_amd64.deb" \
  "zindleclock-$version-windows-x64.zip" >SHA256SUMS)
ls -l "$dist"
echo "package.sh: $((SECONDS - started)) s"
