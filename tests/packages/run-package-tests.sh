#!/usr/bin/env bash
# Runs the tests of the release files that tools/package.sh left in DIST_DIR (default dist/):
# every tests/packages/*_test.sh, one after the other (the .deb and the .msi tests install into
# the system and into a Wine prefix of their own). Prints each one's result and time; a test that
# cannot run here (status 77) prints its reason and does not fail the run.
#
# Usage: tests/packages/run-package-tests.sh [DIST_DIR]
set -uo pipefail
cd "$(dirname "$0")/../.."
export ZC_DIST=$(realpath "${1:-dist}")
logs=$(mktemp -d /tmp/zc-package-tests-XXXXXX)
started=$SECONDS
failed=()
for test in tests/packages/*_test.sh; do
  name=$(basename "$test" .sh)
  began=$SECONDS
  bash "$test" >"$logs/$name.log" 2>&1
  status=$?
  case $status in
    0) result=passed ;;
    77) result="skipped: $(sed -n 's/^SKIP: //p' "$logs/$name.log")" ;;
    *) result="FAILED ($status)"; failed+=("$name"); sed 's/^/  /' "$logs/$name.log" ;;
  esac
  echo "$name: $result ($((SECONDS - began)) s)"
done
echo "package tests: $((SECONDS - started)) s (logs in $logs)"
((${#failed[@]} == 0))
