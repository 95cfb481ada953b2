# Shared helpers of the tests of the release files in dist/ (tools/package.sh): the end-to-end
# helpers (a private X server, a private home, screenshots, fail and note), the release folder,
# the version the files must carry, and the skip of a test that cannot run here.
: "${ZC_DIST:?ZC_DIST must name the folder of the release files}"
: "${ZC_BINARY_DIR:=$ZC_DIST}"  # the end-to-end helpers want it; these tests run no build's program
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

ZC_SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
VERSION=$(sed -n 's/^project(zindleclock VERSION \([0-9.]*\).*/\1/p' "$ZC_SOURCE_DIR/CMakeLists.txt")
[ -n "$VERSION" ] || fail "no project version in CMakeLists.txt"
MSI="$ZC_DIST/zindleclock-$VERSION-x64.msi"
DEB="$ZC_DIST/zindleclock_${VERSION}_amd64.deb"
ZIP="$ZC_DIST/zindleclock-$VERSION-windows-x64.zip"

# Ends the test as skipped (the runner's status 77) with the reason.
skip() { echo "SKIP: $*" >&2; exit 77; }

# Whether a screenshot shows a picture rather than one flat colour.
not_flat() {
  local std
  std=$(/usr/bin/convert "$1" -colorspace Gray -format "%[fx:standard_deviation]" info:)
  awk -v s="$std" 'BEGIN { exit !(s > 0.02) }'
}
