#!/usr/bin/env bash
# Titles far longer than a clock face: a stored title of 1 MB and a -text of 100,000 characters
# are cut to their first 1000 characters with a note on standard error, the clock starts and
# animates as promptly as with a short title, a typed key ends it at once, and the stored value
# is left as it was.
source "$(dirname "$0")/lib.sh"
e2e_start --wm

use_clock_with_display_font

# "Long title " repeated: 1 MiB of letters a clock would have to lay out and draw each frame.
long_title() { head -c "$1" < <(yes "Long title" | tr '\n' ' '); }

# Waits up to $1 seconds until two screenshots a moment apart differ; prints the seconds taken.
wait_animated() {
  local start=$SECONDS
  while ((SECONDS - start < $1)); do
    screenshot "$E2E_DIR/a.png"
    sleep 0.3
    screenshot "$E2E_DIR/b.png"
    if [ "$(/usr/bin/compare -metric AE -fuzz 5% "$E2E_DIR/a.png" "$E2E_DIR/b.png" null: 2>&1 || true)" != "0" ]; then
      echo $((SECONDS - start))
      return 0
    fi
  done
  fail "the clock does not move within $1 s"
}

# ---- A stored title of 1 MiB, /s ----
mkdir -p "$(dirname "$REGISTRY")"
{
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\PeloscreensaverZindleClock]\n"Text"="'
  long_title 1048576
  printf '"\n\n'
} >"$REGISTRY"
cp "$REGISTRY" "$E2E_DIR/registry.before"

start=$(date +%s.%N)
start_clock /s
wait_window "3D Zindle Clock 2" >/dev/null
took=$(wait_animated 20)
note "1 MiB stored title: the clock animates ${took} s after its window shows ($(echo "$(date +%s.%N) - $start" | bc) s from the start)"
grep -qF "stored title longer than 1000 characters: cut to its first 1000" "$E2E_DIR/clock.err" ||
  fail "no note on the cut title: $(cat "$E2E_DIR/clock.err")"

before_key=$(date +%s.%N)
xdotool type "q"
wait_exit "$CLOCK_PID" 5 || fail "a typed key did not end the saver within 5 s"
[ "$EXIT_STATUS" = 0 ] || fail "the saver ended with $EXIT_STATUS"
note "a typed key ended it after $(echo "$(date +%s.%N) - $before_key" | bc) s"
cmp -s "$REGISTRY" "$E2E_DIR/registry.before" || fail "the stored title was rewritten"
note "the stored title is left as it was"

# ---- -text of 100,000 characters (about the most one argument may hold), hack mode ----
xev -geometry 400x300+40+40 >/dev/null 2>&1 &
E2E_PIDS+=($!)
host=$(wait_window "Event Tester")
start_clock -window-id "$(printf 0x%x "$host")" -text "$(long_title 100000)"
took=$(wait_animated 20)
note "100,000-character -text: the clock animates within ${took} s"
grep -qF -- "-text title longer than 1000 characters: cut to its first 1000" "$E2E_DIR/clock.err" ||
  fail "no note on the cut -text: $(cat "$E2E_DIR/clock.err")"
kill -TERM "$CLOCK_PID"
wait_exit "$CLOCK_PID" 5 || fail "SIGTERM did not end it within 5 s"
[ "$EXIT_STATUS" = 0 ] || fail "SIGTERM: status $EXIT_STATUS"
