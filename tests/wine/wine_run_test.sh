#!/usr/bin/env bash
# The emulator of the Windows build, tools/wine-run.sh: a program's exit status reaches the caller
# (a failing test must fail), a crash ends the program instead of waiting on a dialog, and the
# caller's output pipe closes when the program ends, also when the call had to start the
# prefix's wineserver and services.
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/../../tools/wine-env.sh"
RUN=$(cd "$(dirname "$0")/../../tools" && pwd)/wine-run.sh
PROBE="$ZC_BINARY_DIR/tools/system_probe.exe"
e2e_start  # with a display a crash dialog, if there were one, would show and wait

note "a fresh wineserver: the output pipe closes when the program ends"
zc_wine_env "$ZC_BINARY_DIR"
zc_wine_stop
mkfifo "$E2E_DIR/output"
"$RUN" "$PROBE" mutex >"$E2E_DIR/output" 2>&1 &
E2E_PIDS+=($!)
timeout 60 cat "$E2E_DIR/output" >"$E2E_DIR/first.out" ||
  fail "the output pipe stayed open after the program ended: $(cat "$E2E_DIR/first.out")"
grep -q "^handle: non-zero" "$E2E_DIR/first.out" || fail "the first program did not run: $(cat "$E2E_DIR/first.out")"

note "exit statuses"
# arguments | status the caller sees
while IFS='|' read -r arguments expected; do
  set +e
  # shellcheck disable=SC2086
  timeout 60 "$RUN" "$PROBE" $arguments >"$E2E_DIR/probe.out" 2>&1
  status=$?
  set -e
  [ "$status" = "$expected" ] || fail "system_probe $arguments: status $status, expected $expected"
done <<'CASES'
exit 0|0
exit 3|3
exit 256|1
crash|5
CASES
echo "PASS"
