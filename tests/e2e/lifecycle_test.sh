#!/usr/bin/env bash
# A saver ends when its window goes away, at whatever moment of its start-up: before it starts
# and at several moments after, in hack mode with and without the frame-rate overlay and as a
# preview (/p); a window that can't be drawn in (InputOnly) is refused; an X server that dies
# under it ends it with status 1. Every run ends within a few seconds with the status the
# command line promises, at most one line on standard error, no crash and no stray window.
# LIFECYCLE_REPEAT (default 2) runs the whole table that many times.
source "$(dirname "$0")/lib.sh"
e2e_start --wm

TEST_WINDOW="$ZC_BINARY_DIR/tests/test_window"
[ -x "$TEST_WINDOW" ] || fail "no $TEST_WINDOW: build the test_window target"
repeat=${LIFECYCLE_REPEAT:-2}
deadline=8  # seconds for a run to end once its window or server is gone

# What the clock printed, less the missing-font note that every run without JOKERMAN.TTF gives.
printed() { grep -v '^zindleclock: Font not install!!!$' "$E2E_DIR/clock.err" || true; }

# A window of ours on screen that its parent no longer holds: a top-level clock window.
stray_window() {
  local id x y w h
  for id in $(xdotool search --onlyvisible --name '^3D Zindle Clock 2$' 2>/dev/null); do
    read -r x y w h <<<"$(geometry "$id" 2>/dev/null)" || continue
    [ -n "$h" ] && ((x + w > 0 && y + h > 0)) && { echo "$id ${w}x$h+$x+$y"; return 0; }
  done
  return 1
}

# Waits for the clock to end, failing on a stray window meanwhile or on the deadline.
await_end() {
  local label=$1 i stray
  for i in $(seq $((deadline * 10))); do
    if ! running "$CLOCK_PID"; then
      set +e; wait "$CLOCK_PID"; EXIT_STATUS=$?; set -e
      return 0
    fi
    if stray=$(stray_window); then fail "$label: a stray window $stray"; fi
    sleep 0.1
  done
  fail "$label: still running $deadline s after its window went away"
}

# Checks the ending: status 0 with nothing printed, or the status and message given.
check_end() {
  local label=$1 status=$2 message=$3 quiet_ok=$4 out lines
  out=$(printed)
  lines=$(printf '%s' "$out" | grep -c '' || true)
  ((EXIT_STATUS < 128)) || fail "$label: killed by signal $((EXIT_STATUS - 128)): $out"
  if [ "$quiet_ok" = yes ] && [ "$EXIT_STATUS" -eq 0 ] && [ "$lines" -eq 0 ]; then return 0; fi
  [ "$EXIT_STATUS" -eq "$status" ] || fail "$label: status $EXIT_STATUS, not $status: $out"
  [ "$lines" -eq 1 ] || fail "$label: $lines lines on standard error, not one: $out"
  grep -qE -- "$message" <<<"$out" || fail "$label: said '$out', not '$message'"
}

# One run with a window of ours: KIND is normal or input-only; DELAY in ms after the clock
# starts, "before" to destroy it before the clock starts, or "never".
run_with_window() {
  local label=$1 kind=$2 delay=$3 status=$4 message=$5 quiet_ok=$6
  shift 6
  local flags=() id helper to from destroyed
  [ "$kind" = input-only ] && flags=(--input-only)
  coproc WINDOW { "$TEST_WINDOW" "${flags[@]}"; }
  helper=$WINDOW_PID from=${WINDOW[0]} to=${WINDOW[1]}
  E2E_PIDS+=($helper)
  read -r id <&"$from"
  [ -n "$id" ] || fail "$label: test_window gave no window"
  local args=("$@")
  args=("${args[@]//WINDEC/$((id))}")
  args=("${args[@]//WINDOW/$id}")
  if [ "$delay" = before ]; then
    echo 0 >&"$to"
    read -r destroyed <&"$from"
    start_clock "${args[@]}"
  else
    start_clock "${args[@]}"
    if [ "$delay" != never ]; then
      echo "$delay" >&"$to"
      read -r destroyed <&"$from"
    fi
  fi
  await_end "$label"
  exec {to}>&-
  wait "$helper" 2>/dev/null || true
  check_end "$label" "$status" "$message" "$quiet_ok"
}

# One run on an X server of its own that is killed DELAY ms after the clock starts.
run_server_gone() {
  local label=$1 delay=$2
  shift 2
  local server display
  exec 4> "$E2E_DIR/display2"
  Xvfb -displayfd 4 -noreset -screen 0 640x480x24 -nolisten tcp >"$E2E_DIR/xvfb2.log" 2>&1 &
  server=$!
  E2E_PIDS+=($server)
  exec 4>&-
  for _ in $(seq 100); do [ -s "$E2E_DIR/display2" ] && break; sleep 0.1; done
  display=":$(head -n1 "$E2E_DIR/display2")"
  [ "$display" != ":" ] || fail "$label: the second Xvfb did not start"
  DISPLAY=$display start_clock "$@"
  sleep "$(awk -v ms="$delay" 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -KILL "$server"
  wait "$server" 2>/dev/null || true
  await_end "$label"
  check_end "$label" 1 "X server|X display|connection" no
}

gone_message='window 0x[0-9a-f]+ does not exist'
preview_message='preview window [0-9]+ not found'
# label | kind | delay | status | message | status 0 in silence allowed too | the command line
# (WINDOW: the window's id in hex, WINDEC: in decimal).
table="\
hack, gone before start|normal|before|1|$gone_message|no|-window-id WINDOW -delay 0
hack, gone at 0 ms|normal|0|1|$gone_message|yes|-window-id WINDOW -delay 0
hack, gone at 50 ms|normal|50|1|$gone_message|yes|-window-id WINDOW -delay 0
hack, gone at 100 ms|normal|100|1|$gone_message|yes|-window-id WINDOW -delay 0
hack, gone at 150 ms|normal|150|1|$gone_message|yes|-window-id WINDOW -delay 0
hack, gone at 400 ms|normal|400|1|$gone_message|yes|-window-id WINDOW -delay 0
hack -fps, gone before start|normal|before|1|$gone_message|no|-window-id WINDOW -delay 0 -fps
hack -fps, gone at 0 ms|normal|0|1|$gone_message|yes|-window-id WINDOW -delay 0 -fps
hack -fps, gone at 50 ms|normal|50|1|$gone_message|yes|-window-id WINDOW -delay 0 -fps
hack -fps, gone at 100 ms|normal|100|1|$gone_message|yes|-window-id WINDOW -delay 0 -fps
hack -fps, gone at 150 ms|normal|150|1|$gone_message|yes|-window-id WINDOW -delay 0 -fps
hack -fps, gone at 400 ms|normal|400|1|$gone_message|yes|-window-id WINDOW -delay 0 -fps
hack, an InputOnly window|input-only|never|1|window 0x[0-9a-f]+ is InputOnly|no|-window-id WINDOW
/p, gone before start|normal|before|0|$preview_message|no|/p WINDEC
/p, gone at 0 ms|normal|0|0|$preview_message|yes|/p WINDEC
/p, gone at 50 ms|normal|50|0|$preview_message|yes|/p WINDEC
/p, gone at 100 ms|normal|100|0|$preview_message|yes|/p WINDEC
/p, gone at 150 ms|normal|150|0|$preview_message|yes|/p WINDEC
/p, gone at 400 ms|normal|400|0|$preview_message|yes|/p WINDEC
"
for pass in $(seq "$repeat"); do
  while IFS='|' read -r label kind delay status message quiet_ok args; do
    [ -n "$label" ] || continue
    # shellcheck disable=SC2086
    run_with_window "pass $pass, $label" "$kind" "$delay" "$status" "$message" "$quiet_ok" $args
  done <<<"$table"
  for delay in 0 50 100 150 300 1500; do
    run_server_gone "pass $pass, hack -fps, server gone at $delay ms" "$delay" -root -delay 0 -fps
  done
  note "pass $pass: every run ended as it should"
done
note "$repeat passes: every run ended in time with its status, no crash, no stray window"
