#!/usr/bin/env bash
# Builds the clock and runs every test: unit, rendering and end-to-end tests in a normal build,
# then, in a build with AddressSanitizer and UndefinedBehaviorSanitizer, the unit and rendering
# tests and the end-to-end scripts labelled "sanitized" (tests/CMakeLists.txt) again. Leaks are
# reported except those inside the third-party libraries of tests/lsan.supp. Then the Windows
# screensaver is cross-built into build-windows/ and its tests run under Wine
# (tests/wine/run-wine-tests.sh). Last, tools/package.sh makes the release files in dist/ and
# tests/packages/run-package-tests.sh installs, runs and removes them with the real tools.
# Prints how long each stage took.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
started=$SECONDS

# ctest prints a skipped test's output nowhere; the reason it gave ("SKIP: ...") belongs in the log.
show_skipped() {
  awk '/^[0-9]+\/[0-9]+ Test: /{name=$3} /^<end of output>/{out=0; if (skip) printf "%s skipped:\n%s", name, buf}
    out{buf=buf $0 "\n"; if (/^SKIP: /) skip=1} /^Output:/{out=1; skip=0; buf=""; getline}' \
    "$1/Testing/Temporary/LastTest.log"
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")
show_skipped build

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZC_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize &&
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  LSAN_OPTIONS=suppressions=$PWD/../tests/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$jobs" -L 'unit|render|sanitized')
show_skipped build-sanitize
linux=$SECONDS

tests/wine/run-wine-tests.sh build-windows
windows=$SECONDS

# The release files, with build-windows/deps of the stage before, and their install tests.
tools/package.sh
tests/packages/run-package-tests.sh dist
echo "Linux builds and tests: $((linux - started)) s; Windows build and tests under Wine: $((windows - linux)) s;" \
  "release files and their tests: $((SECONDS - windows)) s"
