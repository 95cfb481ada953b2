#!/usr/bin/env bash
# zindleclock.scr /p HWND under Wine: the preview becomes a visible child window of the host at
# the host's client size (under Wine a child of another process shows nothing it draws, so the
# host reports its children), and ends when the host goes. /a HWND reaches the password-change
# library (mpr.dll, which under Wine asks nothing) and ends.
source "$(dirname "$0")/scr_lib.sh"
scr_start

# Waits until the host's report of its children matches a pattern.
wait_children() {
  local pattern=$1 i
  for i in $(seq 100); do
    tr -d '\r' <"$E2E_DIR/host.out" | grep -Eq "$pattern" && return 0
    sleep 0.1
  done
  fail "the host never reported '$pattern'; it reported: $(tr -d '\r' <"$E2E_DIR/host.out" | tail -n +2)"
}

wine "$ZC_BINARY_DIR/tests/preview_host.exe" 200x150 >"$E2E_DIR/host.out" 2>"$E2E_DIR/host.err" &
host_pid=$!
E2E_PIDS+=($host_pid)
for i in $(seq 300); do [ -s "$E2E_DIR/host.out" ] && break; sleep 0.1; done
host=$(head -n1 "$E2E_DIR/host.out" | tr -d '\r')
[[ $host =~ ^[1-9][0-9]*$ ]] || fail "the host printed '$host', not a window handle"

scr_run /p "$host"
preview=$SCR_PID
wait_children "^children: [0-9]+ 200x150 visible$"
note "the preview is a visible 200x150 child of the host"
sleep 1
running "$preview" || fail "the preview ended on its own"

kill "$host_pid"
wait_exit "$preview" 15 || fail "the preview outlived its host"
[ "$EXIT_STATUS" = 0 ] || fail "the preview ended with $EXIT_STATUS"
note "the preview ended with its host"

# Wine's password-change entry point notes its call: the key name and the owner window.
WINEDEBUG=-all,fixme+mpr wine "$SCR_PROGRAM" /a 12345 >"$E2E_DIR/a.out" 2>"$E2E_DIR/a.err" &
password=$!
E2E_PIDS+=($password)
wait_exit "$password" 15 || fail "/a did not end"
[ "$EXIT_STATUS" = 0 ] || fail "/a ended with $EXIT_STATUS"
grep -aq 'PwdChangePasswordA "SCRSAVE" 0*3039 ' "$E2E_DIR/a.err" ||
  fail "/a did not call PwdChangePasswordA for window 12345: $(cat "$E2E_DIR/a.err")"
[ -z "$(xdotool search --onlyvisible --name "^$SCR_CAPTION\$" 2>/dev/null || true)" ] || fail "/a left a window"
note "/a called PwdChangePasswordA of mpr.dll and ended"
echo PASS
