#!/usr/bin/env bash
# Run mode with a letter other than S: the full-screen picture window that a typed key closes
# (/a alone, /x 5, /p alone); /a with a handle ends at once (no password library on Linux).
source "$(dirname "$0")/lib.sh"
e2e_start --wm
screen=$(xdpyinfo | awk '/dimensions:/{print $2}')
covers_screen() { read -r x y w h < <(geometry "$win") && [ "$x $y ${w}x$h" = "0 0 $screen" ]; }
# The preview picture in the top-left corner, the button-face grey elsewhere.
picture_on_grey() {
  screenshot "$E2E_DIR/picture.png"
  corner=$(brightness "$E2E_DIR/picture.png" "150x110+1+1")
  rest=$(brightness "$E2E_DIR/picture.png" "100x100+400+300")
  awk -v c="$corner" -v r="$rest" 'BEGIN { exit !(c < 0.35 && r > 0.7) }'
}

for args in "/a" "/x 5" "/p" "-X"; do
  # shellcheck disable=SC2086
  start_clock $args
  win=$(wait_window "3D Zindle Clock 2")
  poll 10 covers_screen || fail "$args: the window is at $x,$y ${w}x$h"
  poll 10 picture_on_grey || fail "$args: no picture in the corner on grey (corner $corner, rest $rest)"
  key_to "$win" space
  wait_exit "$CLOCK_PID" 10 || fail "$args: a key did not close the picture window (focus on $(xdotool getwindowfocus getwindowname 2>&1), window $win: $(xwininfo -id "$win" 2>&1 | grep -E "Map State|error" ))"
  [ "$EXIT_STATUS" = 0 ] || fail "$args: exit status $EXIT_STATUS"
  note "$args: full-screen picture window, closed by a key"
done

start_clock /a 1234
wait_exit "$CLOCK_PID" 10 || fail "/a 1234 did not end at once"
[ "$EXIT_STATUS" = 0 ] || fail "/a 1234 ended with $EXIT_STATUS"
note "/a with a handle ends at once"
