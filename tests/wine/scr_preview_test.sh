#!/usr/bin/env bash
# zindleclock.scr /p HWND under Wine: the preview becomes a visible child window of the host at
# the host's client size (under Wine a child of another process shows nothing it draws, so the
# host reports its children), and ends with status 0 when the host goes, at whatever moment
# after it moved in. /a HWND reaches the password-change library (mpr.dll, which under Wine asks
# nothing) and ends.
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

# Starts a host window of 200 x 150; sets HOST_PID and HOST (its handle).
start_host() {
  : >"$E2E_DIR/host.out"
  wine "$ZC_BINARY_DIR/tests/preview_host.exe" 200x150 >"$E2E_DIR/host.out" 2>"$E2E_DIR/host.err" &
  HOST_PID=$!
  E2E_PIDS+=($HOST_PID)
  for i in $(seq 300); do [ -s "$E2E_DIR/host.out" ] && break; sleep 0.1; done
  HOST=$(head -n1 "$E2E_DIR/host.out" | tr -d '\r')
  [[ $HOST =~ ^[1-9][0-9]*$ ]] || fail "the host printed '$HOST', not a window handle"
}

start_host
scr_run /p "$HOST"
preview=$SCR_PID
wait_children "^children: [0-9]+ 200x150 visible$"
note "the preview is a visible 200x150 child of the host"
sleep 1
running "$preview" || fail "the preview ended on its own"

kill "$HOST_PID"
wait_exit "$preview" 15 || fail "the preview outlived its host"
[ "$EXIT_STATUS" = 0 ] || fail "the preview ended with $EXIT_STATUS"
note "the preview ended with its host"

# The host goes at other moments after the preview moved in.
for delay in 0 0.2 0.6; do
  start_host
  scr_run /p "$HOST"
  wait_children "^children: [0-9]+ 200x150 visible$"
  sleep "$delay"
  kill "$HOST_PID"
  wait_exit "$SCR_PID" 15 || fail "the preview outlived a host gone after ${delay} s"
  [ "$EXIT_STATUS" = 0 ] || fail "the preview ended with $EXIT_STATUS when its host went after ${delay} s"
done
note "the preview ended with status 0 whenever its host went"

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
