#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine in the private prefix of the build tree it lies
# in (the nearest folder above it with a CMakeCache.txt): the emulator that ctest and
# gtest_discover_tests call for the Windows build. See tools/wine-env.sh for the environment.
#
# Usage: tools/wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
program=${1:?usage: wine-run.sh PROGRAM.exe [ARGUMENTS...]}

build=$(cd "$(dirname "$program")" && pwd)
until [ -f "$build/CMakeCache.txt" ]; do
  [ "$build" != / ] || { echo "wine-run.sh: $program lies in no build tree" >&2; exit 2; }
  build=$(dirname "$build")
done

. "$(dirname "$0")/wine-env.sh"
zc_wine_env "$build"
zc_wine_ready
exec wine "$@"
