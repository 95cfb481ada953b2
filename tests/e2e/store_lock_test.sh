#!/usr/bin/env bash
# The settings store's lock held by another process (a stuck program, a home on NFS): hack mode
# ends at once on SIGTERM while it waits, /s shows the clock with the default text and a note,
# and the dialog's Save shows the store's error with the reason and stays open. And the
# single-instance lock: per display, and a lock that can't be made lets the saver run.
source "$(dirname "$0")/lib.sh"
e2e_start --wm

use_clock_with_display_font

LOCK="$XDG_CONFIG_HOME/zindleclock/registry.reg.lock"
HELD="zindleclock: settings not stored: $LOCK is held by another process"

# Holds the store's lock from the shell, as another process would; sets HOLDER.
hold_lock() {
  mkdir -p "$(dirname "$LOCK")"
  rm -f "$E2E_DIR/locked"
  ( flock -x 9 && touch "$E2E_DIR/locked" && exec sleep 600 ) 9>"$LOCK" &
  HOLDER=$!
  E2E_PIDS+=($HOLDER)
  local i
  for i in $(seq 100); do [ -e "$E2E_DIR/locked" ] && return 0; sleep 0.05; done
  fail "could not take $LOCK"
}
release_lock() { kill "$HOLDER"; wait "$HOLDER" 2>/dev/null || true; }

# Waits until the process has the lock file open: it waits for the lock.
wait_lock_open() {
  local i
  for i in $(seq 200); do
    ls -l "/proc/$1/fd" 2>/dev/null | grep -q "registry.reg.lock" && return 0
    running "$1" || fail "ended before it waited for the lock"
    sleep 0.02
  done
  fail "never waited for $LOCK"
}

seconds() { date +%s.%N; }

# Types "q" at the saver (on DISPLAY, or the display given) until it ends, 15 s at most: a key
# typed while its window is still being mapped may not reach it.
end_saver() {
  local pid=$1 i
  for i in $(seq 30); do
    DISPLAY=${2:-$DISPLAY} xdotool key q 2>/dev/null || true
    wait_exit "$pid" 1 && return 0
  done
  fail "typing q did not end the saver $pid"
}

# ---- Hack mode: SIGTERM while the first read waits for the lock ----
hold_lock
start_clock -root
wait_lock_open "$CLOCK_PID"
sent=$(seconds)
kill -TERM "$CLOCK_PID"
wait_exit "$CLOCK_PID" 10 || fail "hack mode did not end after SIGTERM"
ended=$(seconds)
[ "$EXIT_STATUS" = 0 ] || fail "hack mode ended with status $EXIT_STATUS"
grep -qxF "$HELD; the program is stopping, so it waits no longer" "$E2E_DIR/clock.err" ||
  fail "hack mode did not stop waiting at SIGTERM"
note "hack mode ended $(echo "$ended - $sent" | bc) s after SIGTERM, in the lock's wait"
[ ! -e "$REGISTRY" ] || fail "hack mode wrote $REGISTRY"

# ---- /s: the clock shows after the bounded wait, with the default text and a note ----
started=$(seconds)
start_clock /s
win=$(wait_window "3D Zindle Clock 2")
screen=$(xdpyinfo | awk '/dimensions:/{print $2}')
for i in $(seq 100); do
  read -r _ _ w h < <(geometry "$win")
  [ "${w}x$h" = "$screen" ] && break
  sleep 0.1
done
[ "${w}x$h" = "$screen" ] || fail "the saver is ${w}x$h, not full screen"
note "/s showed the clock $(echo "$(seconds) - $started" | bc) s after its start"
grep -qxF "$HELD, which changed nothing for 3 seconds; gave up waiting" "$E2E_DIR/clock.err" || fail "/s gave no note of the lock"
poll 20 gold_on_screen || fail "too little gold on screen ($gold pixels)"
end_saver "$CLOCK_PID"
[ "$EXIT_STATUS" = 0 ] || fail "the saver ended with status $EXIT_STATUS"
[ ! -e "$REGISTRY" ] || fail "/s wrote $REGISTRY"

# ---- The dialog: Save shows the error with the reason and stays open ----
SAVE_X=$((1 + 1 + 6 + 344 + 37)); SAVE_Y=$((1 + 145 + 9 + 38 + 12))
start_clock /c
dlg=$(wait_window Config)
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
xdotool type --delay 20 "Held"
xdotool mousemove --window "$dlg" $SAVE_X $SAVE_Y click 1
box=""
for i in $(seq 100); do
  box=$(xdotool search --onlyvisible --name '^3D Zindle Clock 2$' | head -n1 || true)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "Save showed no error"
screenshot "$E2E_DIR/save-error.png"
# One note from the dialog's start (it reads the text), one from Save.
notes=$(grep -cxF "$HELD, which changed nothing for 3 seconds; gave up waiting" "$E2E_DIR/clock.err" || true)
[ "$notes" = 2 ] || fail "Save said nothing of the lock"
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
for i in $(seq 50); do xdotool search --onlyvisible --name '^3D Zindle Clock 2$' >/dev/null || break; sleep 0.1; done
running "$CLOCK_PID" || fail "the error closed the dialog"
xdotool search --onlyvisible --name '^Config$' >/dev/null || fail "the dialog is gone after the error"
[ ! -e "$REGISTRY" ] || fail "the refused Save wrote $REGISTRY"
note "Save showed the error and the dialog stayed open"

# Once the lock is free, Save stores the text.
release_lock
xdotool mousemove --window "$dlg" $SAVE_X $SAVE_Y click 1
for i in $(seq 100); do grep -q '^"Text"="' "$REGISTRY" 2>/dev/null && break; sleep 0.1; done
grep -qx '"Text"="Held"' "$REGISTRY" || fail "Save stored: $(grep -a Text "$REGISTRY" || true)"
xdotool key alt+F4
wait_exit "$CLOCK_PID" 10 || fail "the dialog did not close"
note "with the lock free, Save stored the text"

# ---- The single-instance lock: per display, and a lock that can't be made ----
start_clock /s
first=$CLOCK_PID
wait_window "3D Zindle Clock 2" >/dev/null
exec 3> "$E2E_DIR/display2"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset >"$E2E_DIR/xvfb2.log" 2>&1 &
E2E_PIDS+=($!)
exec 3>&-
for i in $(seq 100); do [ -s "$E2E_DIR/display2" ] && break; sleep 0.1; done
other=":$(head -n1 "$E2E_DIR/display2")"
DISPLAY=$other "$CLOCK" /s >"$E2E_DIR/other.out" 2>"$E2E_DIR/other.err" &
second=$!
E2E_PIDS+=($second)
for i in $(seq 100); do
  DISPLAY=$other xdotool search --onlyvisible --name '^3D Zindle Clock 2$' >/dev/null 2>&1 && break
  running "$second" || fail "the saver on $other ended: $(cat "$E2E_DIR/other.err")"
  sleep 0.1
done
DISPLAY=$other xdotool search --onlyvisible --name '^3D Zindle Clock 2$' >/dev/null || fail "no saver on $other"
running "$first" || fail "the first saver ended"
note "a saver on $other runs beside the one on $DISPLAY"
end_saver "$second" "$other"

# Without a runtime folder the lock lies in <tmp>/zindleclock-<uid>; another user's folder there
# can't be used, and the saver runs all the same, saying why.
end_saver "$first"
mkdir -p "$E2E_DIR/tmp/zindleclock-$(id -u)"
chmod 755 "$E2E_DIR/tmp/zindleclock-$(id -u)"
TMPDIR="$E2E_DIR/tmp" XDG_RUNTIME_DIR="" start_clock /s
win=$(wait_window "3D Zindle Clock 2")
grep -qxF "zindleclock: running without the single-instance lock: $E2E_DIR/tmp/zindleclock-$(id -u) is open to other users (mode 0755)" \
  "$E2E_DIR/clock.err" || fail "no reason for running without the lock"
end_saver "$CLOCK_PID"
[ "$EXIT_STATUS" = 0 ] || fail "the saver without a lock ended with status $EXIT_STATUS"
note "a folder open to others: the saver ran and said why it had no lock"
