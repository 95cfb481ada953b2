#!/usr/bin/env bash
# zindleclock.scr /p HWND under Wine: the preview becomes a visible child window of the host at
# the host's client size (under Wine a child of another process shows nothing it draws, so the
# host reports its children), and ends with status 0 when the host goes, at whatever moment
# after it moved in. A handle that is no window, never there or gone during start-up, ends it
# with status 0 and at most one line, and no window of its own ever shows (LIFECYCLE_REPEAT
# rounds, default 2). /a HWND reaches the password-change library (mpr.dll, which under Wine asks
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

# A window of ours that shows on its own (the framed fallback, say), while the preview runs.
stray_window() {
  local id x y w h
  for id in $(xdotool search --onlyvisible --name "^$SCR_CAPTION\$" 2>/dev/null || true); do
    read -r x y w h <<<"$(geometry "$id" 2>/dev/null)" || continue
    [ -n "$h" ] && ((x + w > 0 && y + h > 0)) && { echo "${w}x$h+$x+$y"; return 0; }
  done
  return 1
}

# The host gone before the preview starts (delay "before") or DELAY ms after: status 0 within the
# deadline, at most one line (the note that the window is not there), never a window.
vanishing_handle() {
  local delay=$1 i stray lines
  start_host
  if [ "$delay" = before ]; then
    kill "$HOST_PID"
    wait "$HOST_PID" 2>/dev/null || true
  fi
  : >"$E2E_DIR/scr.err"
  scr_run /p "$HOST"
  if [ "$delay" != before ]; then
    sleep "$(awk -v ms="$delay" 'BEGIN { printf "%.3f", ms / 1000 }')"
    kill "$HOST_PID"
  fi
  for i in $(seq 150); do
    running "$SCR_PID" || break
    if stray=$(stray_window); then fail "host gone $delay: a stray window $stray"; fi
    sleep 0.1
  done
  wait_exit "$SCR_PID" 1 || fail "host gone $delay: the preview still runs"
  [ "$EXIT_STATUS" = 0 ] || fail "host gone $delay: status $EXIT_STATUS: $(cat "$E2E_DIR/scr.err")"
  lines=$(tr -d '\r' <"$E2E_DIR/scr.err" | grep -c '' || true)
  ((lines <= 1)) || fail "host gone $delay: $lines lines: $(cat "$E2E_DIR/scr.err")"
  if [ "$delay" = before ]; then
    tr -d '\r' <"$E2E_DIR/scr.err" | grep -qx "zindleclock: preview window $HOST not found; nothing to show" ||
      fail "a handle gone before start: '$(cat "$E2E_DIR/scr.err")'"
  fi
  wait "$HOST_PID" 2>/dev/null || true
}
for round in $(seq "${LIFECYCLE_REPEAT:-2}"); do
  for delay in before 0 50 100 150 300; do vanishing_handle "$delay"; done
done
note "a handle that is no window ends the preview with status 0 and no window"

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
