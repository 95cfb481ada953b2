#!/usr/bin/env bash
# A preview whose host window goes away (the chooser closed, or its program ended) while a window
# manager runs and the pointer is over it: the preview ends with status 0 and prints nothing, at
# whatever moment it happens.
source "$(dirname "$0")/lib.sh"
e2e_start --wm

delays=(0 0.02 0.05 0.1 0.15 0.2 0.3 0.4 0.5 0.7 0 0.03 0.08 0.12 0.25 0.35 0.45 0.6 0.8 1.0)
for round in "${!delays[@]}"; do
  xev -geometry 320x240+40+40 >/dev/null 2>&1 &
  host_pid=$!
  E2E_PIDS+=($host_pid)
  host=$(wait_window "Event Tester")
  start_clock /p "$((host))"
  moved_in=no
  for i in $(seq 200); do
    xwininfo -children -id "$host" 2>/dev/null | grep -q "320x240+0+0" && { moved_in=yes; break; }
    sleep 0.05
  done
  [ "$moved_in" = yes ] || fail "round $round: the preview never moved into its host: $(xwininfo -children -id "$host")"
  xdotool mousemove --window "$host" 100 100
  sleep "${delays[$round]}"
  xdotool mousemove --window "$host" 120 90 2>/dev/null || true
  # Half the hosts end with their program, half lose only the window.
  if ((round % 2)); then kill "$host_pid"; else xdotool windowclose "$host"; fi
  wait_exit "$CLOCK_PID" 10 || fail "round $round: the preview still runs after its host went away"
  [ "$EXIT_STATUS" -eq 0 ] || fail "round $round: status $EXIT_STATUS: $(cat "$E2E_DIR/clock.err")"
  [ ! -s "$E2E_DIR/clock.err" ] || fail "round $round printed: $(cat "$E2E_DIR/clock.err")"
  kill "$host_pid" 2>/dev/null || true
  wait "$host_pid" 2>/dev/null || true
done
note "20 previews ended cleanly when their host went away"
