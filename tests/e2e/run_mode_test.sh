#!/usr/bin/env bash
# /s under a window manager: full screen, top-most, borderless and animated; only a typed
# character ends it; a second /s leaves at once while the first goes on.
source "$(dirname "$0")/lib.sh"
e2e_start --wm

use_clock_with_display_font

start_clock /s
first=$CLOCK_PID
win=$(wait_window "3D Zindle Clock 2")
screen=$(xdpyinfo | awk '/dimensions:/{print $2}')
covers_screen() { read -r x y w h < <(geometry "$win") && [ "$x $y ${w}x$h" = "0 0 $screen" ]; }
kept_on_top() { xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
poll 10 covers_screen || fail "the saver covers $x,$y ${w}x$h, not the screen $screen"
poll 10 kept_on_top || fail "not kept on top: $(xprop -id "$win" _NET_WM_STATE)"
xprop -id "$win" _NET_FRAME_EXTENTS | grep -Eq "= 0, 0, 0, 0|not found" || fail "has a frame: $(xprop -id "$win" _NET_FRAME_EXTENTS)"
note "full screen, top-most, borderless"

sky_in_corner() { screenshot "$E2E_DIR/a.png" && pixel "$E2E_DIR/a.png" 5 5 | awk -F, '{ exit !($3 > 150 && $3 > $1 + 40) }'; }
poll 10 sky_in_corner || fail "no blue sky in the corner: $(pixel "$E2E_DIR/a.png" 5 5)"
await_frames "$win" 2 || fail "the picture does not move"
note "animated, sky in the corner"

# Neither Shift alone nor the mouse ends it.
xdotool key shift
xdotool mousemove 200 200 mousedown 1 mousemove 400 300 mousemove 500 350 mouseup 1
xdotool click 3 click 4 click 4 click 5
for i in $(seq 200); do echo "mousemove $((i * 37 % 1000)) $((i * 53 % 700))"; done | xdotool -  # a flood
# A few frames later the events before them have been handled.
await_frames "$win" 3 || fail "no frames after the mouse"
running "$first" || fail "ended on Shift or the mouse"
note "Shift and the mouse leave it running"

# A second saver leaves at once, without a window of its own.
start_clock /s
wait_exit "$CLOCK_PID" 10 || fail "a second /s did not leave"
[ "$EXIT_STATUS" = 0 ] || fail "the second /s ended with $EXIT_STATUS"
running "$first" || fail "the first saver ended when the second started"
[ "$(xdotool search --onlyvisible --name '^3D Zindle Clock 2$' | wc -l)" = 1 ] || fail "more than one saver window"
note "second instance left at once"

# A typed letter ends it, also when a flood of keys follows.
xdotool type --delay 1 "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz"
wait_exit "$first" 15 || fail "typed letters did not end the saver"
[ "$EXIT_STATUS" = 0 ] || fail "the saver ended with $EXIT_STATUS"
note "a typed letter ended it with status 0"
