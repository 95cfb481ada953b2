#!/usr/bin/env bash
# Builds the Windows target (tools/build-windows.sh) and runs all of its tests under Wine: the
# cross-built unit and rendering tests through the emulator, then the scripts of tests/wine,
# each on an Xvfb of its own. The unit and rendering tests get a private Xvfb too: Wine makes
# no window without a display, and the offscreen OpenGL context lives on a hidden window. It has
# the scripts' screen size, as every program of one wineserver keeps the size of the first
# display it saw. The build's wineserver is ended afterwards, so nothing of the run stays.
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
xvfb_pid=
finish() {
  zc_wine_stop
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap finish EXIT

display_file=$(mktemp)
exec 3>"$display_file"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &  # no reset between clients
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "run-wine-tests.sh: Xvfb did not start" >&2; exit 1; }
display=":$(head -n1 "$display_file")"
rm -f "$display_file"

status=0
(cd "$build" && DISPLAY=$display ctest --output-on-failure -j "$(nproc)" -L 'unit|render') || status=$?
unit=$SECONDS
(cd "$build" && ctest --output-on-failure -L wine) || status=$?
echo "Windows build: $((built - started)) s; unit and rendering tests under Wine: $((unit - built)) s;" \
  "end-to-end tests under Wine: $((SECONDS - unit)) s"
exit $status
