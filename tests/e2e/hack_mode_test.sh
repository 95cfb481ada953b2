#!/usr/bin/env bash
# Hack mode into a window of our own: the live clock fills the window and follows its size; it
# ends with status 0 and prints no X error on SIGTERM, on SIGINT and whenever its window goes
# away; bad command lines and windows that do not exist end it at once with status 1.
source "$(dirname "$0")/lib.sh"
e2e_start --wm

# What the clock printed, less the missing-font note that every run without JOKERMAN.TTF gives.
unexpected_output() { grep -v '^zindleclock: Font not install!!!$' "$E2E_DIR/clock.err" || true; }

# A host window as a screensaver chooser or the daemon would give; sets HOST and HOST_PID.
open_host() {
  xev -geometry "$1+40+40" >/dev/null 2>&1 &
  HOST_PID=$!
  E2E_PIDS+=($HOST_PID)
  HOST=$(wait_window "Event Tester")
}

# Waits until a child of ours of the given size sits in the host's corner.
wait_child_size() {
  local i
  for i in $(seq 100); do
    xwininfo -children -id "$HOST" 2>/dev/null | grep -q " $1+0+0" && return 0
    sleep 0.05
  done
  fail "no $1 window of ours inside the host: $(xwininfo -children -id "$HOST")"
}

# ---- Command lines that end at once ----
"$CLOCK" --help >"$E2E_DIR/help.out" 2>&1 || fail "--help: status $?"
grep -q -- "-window-id ID" "$E2E_DIR/help.out" || fail "--help does not tell hack mode: $(cat "$E2E_DIR/help.out")"
"$CLOCK" --version >"$E2E_DIR/version.out" 2>&1 || fail "--version: status $?"
grep -qx "zindleclock [0-9.]*" "$E2E_DIR/version.out" || fail "--version: $(cat "$E2E_DIR/version.out")"
while IFS='|' read -r args message; do
  set +e
  # shellcheck disable=SC2086
  $CLOCK $args >"$E2E_DIR/bad.out" 2>"$E2E_DIR/bad.err"
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "'$args': status $status, not 1"
  grep -qF -- "$message" "$E2E_DIR/bad.err" || fail "'$args' said: $(cat "$E2E_DIR/bad.err")"
done <<'EOF'
-root -bogus|usage: zindleclock -root | -window-id ID
-window-id 0x1|window 0x1 does not exist
-window-id 12abc|"12abc" is not a window id
-root -delay -5|-delay wants whole microseconds
EOF
note "bad command lines and missing windows: a message and status 1"

# ---- The clock in our window, following its size ----
# Whether the pixel (X, Y) of a screenshot is sky blue, not the host's white; prints the colour.
sky_at() {
  local sky r g b
  sky=$(pixel "$1" "$2" "$3")
  echo "$sky"
  IFS=, read -r r g b <<<"$sky"
  ((b > r + 40 && b > 150))
}

# Takes screenshots into FILE until the pixel (X, Y) is sky, for up to 10 s.
wait_sky() {
  local file=$1 x=$2 y=$3 i sky
  for i in $(seq 50); do
    screenshot "$file"
    sky=$(sky_at "$file" "$x" "$y") && return 0
    sleep 0.2
  done
  fail "no sky at ($x, $y) of the host window: $sky"
}

open_host 400x300
start_clock -window-id "$(printf 0x%x "$HOST")" -text "Hack mode"
wait_child_size 400x300
wait_sky "$E2E_DIR/hack1.png" 380 60
std=$(/usr/bin/convert "$E2E_DIR/hack1.png" -crop 400x300+41+41 +repage -colorspace Gray -format "%[fx:standard_deviation]" info:)
awk -v s="$std" 'BEGIN { exit !(s > 0.02) }' || fail "a flat picture (deviation $std)"
# The picture moves: a later screenshot differs in many pixels.
for i in $(seq 50); do
  screenshot "$E2E_DIR/hack2.png"
  changed=$(/usr/bin/compare -metric AE -fuzz 5% "$E2E_DIR/hack1.png" "$E2E_DIR/hack2.png" null: 2>&1 || true)
  ((${changed%% *} > 200)) && break
  sleep 0.2
done
((${changed%% *} > 200)) || fail "the clock does not move ($changed pixels changed)"
xdotool windowsize "$HOST" 600 420
wait_child_size 600x420
wait_sky "$E2E_DIR/hack3.png" 580 400
note "the clock fills its window and follows its size"

kill -TERM "$CLOCK_PID"
wait_exit "$CLOCK_PID" 5 || fail "SIGTERM did not end it"
[ "$EXIT_STATUS" -eq 0 ] || fail "SIGTERM: status $EXIT_STATUS"
[ -z "$(unexpected_output)" ] || fail "SIGTERM: it printed $(unexpected_output)"
# SIGINT, and -root with the window passed the daemon's way.
XSCREENSAVER_WINDOW=$(printf 0x%x "$HOST") start_clock -root
wait_child_size 600x420
kill -INT "$CLOCK_PID"
wait_exit "$CLOCK_PID" 5 || fail "SIGINT did not end it"
[ "$EXIT_STATUS" -eq 0 ] || fail "SIGINT: status $EXIT_STATUS"
[ -z "$(unexpected_output)" ] || fail "SIGINT: it printed $(unexpected_output)"
kill "$HOST_PID"
note "SIGTERM and SIGINT end it with status 0"

# ---- The window goes away, at varied moments, twenty times ----
delays=(0 0.02 0.05 0.1 0.15 0.2 0.3 0.4 0.5 0.7 0 0.03 0.08 0.12 0.25 0.35 0.45 0.6 0.8 1.0)
for round in "${!delays[@]}"; do
  open_host 320x240
  start_clock -window-id "$HOST" -delay 0
  wait_child_size 320x240
  xdotool mousemove --window "$HOST" 100 100
  sleep "${delays[$round]}"
  if ((round % 2)); then kill "$HOST_PID"; else xdotool windowclose "$HOST"; fi
  wait_exit "$CLOCK_PID" 10 || fail "round $round: still running after its window went away"
  [ "$EXIT_STATUS" -eq 0 ] || fail "round $round: status $EXIT_STATUS: $(cat "$E2E_DIR/clock.err")"
  [ -z "$(unexpected_output)" ] || fail "round $round printed: $(unexpected_output)"
  kill "$HOST_PID" 2>/dev/null || true
  wait "$HOST_PID" 2>/dev/null || true
done
note "20 runs ended cleanly when their window went away"
