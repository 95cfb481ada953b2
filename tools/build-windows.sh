#!/usr/bin/env bash
# Builds the Windows target into build-windows/ (after tools/install-deps.sh): the third-party
# libraries once (tools/build-windows-deps.sh), then our sources with the MinGW-w64 toolchain.
# The tests run under Wine afterwards (tests/wine/run-wine-tests.sh), which creates the build's
# Wine prefix on first use (tools/wine-env.sh).
#
# Usage: tools/build-windows.sh [BUILD_DIR]     (default: build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build-windows}")

tools/build-windows-deps.sh "$build"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_FIND_ROOT_PATH="$build/deps" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
