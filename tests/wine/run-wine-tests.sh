#!/usr/bin/env bash
# Builds the Windows target (tools/build-windows.sh) and runs all of its tests under Wine: the
# cross-built unit tests through the emulator, without a display, and the scripts of tests/wine
# on their own Xvfb. The build's wineserver is ended afterwards, so nothing of the run stays.
# Prints how long each part took.
#
# Usage: tests/wine/run-wine-tests.sh [BUILD_DIR]     (default: build-windows)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath -m "${1:-build-windows}")
. tools/wine-env.sh

started=$SECONDS
tools/build-windows.sh "$build"
built=$SECONDS

zc_wine_env "$build"
trap zc_wine_stop EXIT
status=0
(cd "$build" && env -u DISPLAY ctest --output-on-failure -j "$(nproc)") || status=$?
echo "Windows build: $((built - started)) s; tests under Wine: $((SECONDS - built)) s"
exit $status
