#!/usr/bin/env bash
# zindleclock.scr /s under Wine: the animated clock full screen and top-most; the mouse and
# Shift leave it running, a typed key ends it; a second /s leaves at once (the named mutex).
# The wheel turned away moves the camera out. Another letter gives the full-screen picture
# window, which a typed key closes too.
source "$(dirname "$0")/scr_lib.sh"
scr_start

scr_run /s
first=$SCR_PID
screen=$(xdpyinfo | awk '/dimensions:/{print $2}')
win=$(scr_wait_window "$SCR_CAPTION" "$screen")
xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not kept on top: $(xprop -id "$win" _NET_WM_STATE)"
# Gold pixels (the numerals and hands) in a screenshot.
gold_pixels() { /usr/bin/convert "$1" -fx "(r>0.4 && r>=g && g>b+0.1) ? 1 : 0" -format "%[fx:mean*w*h]" info:; }
# The clock drawn: many colours, the sky in the corner, gold numerals and hands on it.
clock_shows() {
  screenshot "$E2E_DIR/a.png"
  colours=$(/usr/bin/convert "$E2E_DIR/a.png" -format "%k" info:)
  corner=$(pixel "$E2E_DIR/a.png" 5 5)
  gold=$(gold_pixels "$E2E_DIR/a.png")
  ((colours > 100)) && awk -F, '{ exit !($3 > 150 && $3 > $1 + 40) }' <<<"$corner" &&
    awk -v g="$gold" 'BEGIN { exit !(g > 500) }'
}
poll 20 clock_shows || fail "no clock: $colours colours, $corner in the corner, $gold gold pixels"
await_frames "$win" 2 || fail "the picture does not move"
note "full screen, top-most, animated ($colours colours, $gold gold pixels)"
scr_pointer_is none 300 300 || fail "the pointer shows over the saver: $SCR_POINTER"
note "no pointer over the saver"

xdotool key shift
xdotool mousemove 200 200 mousedown 1 mousemove 400 300 mousemove 500 350 mouseup 1
xdotool click 3 click 4 click 5
# A few frames later the events before them have been handled.
await_frames "$win" 3 || fail "no frames after the mouse"
running "$first" || fail "ended on Shift or the mouse"
note "Shift and the mouse leave it running"

scr_run /s
wait_exit "$SCR_PID" 10 || fail "a second /s did not leave"
[ "$EXIT_STATUS" = 0 ] || fail "the second /s ended with $EXIT_STATUS"
running "$first" || fail "the first saver ended when the second started"
note "a second /s left at once"

# Twelve notches away from the user: 1.1 to the twelfth, three times as far, a ninth of the area.
screenshot "$E2E_DIR/near.png"
for i in $(seq 12); do xdotool click 4; done
near=$(gold_pixels "$E2E_DIR/near.png")
moved_out() {
  screenshot "$E2E_DIR/far.png"
  far=$(gold_pixels "$E2E_DIR/far.png")
  awk -v n="$near" -v f="$far" 'BEGIN { exit !(f < n / 3) }'
}
poll 10 moved_out || fail "the wheel did not move the camera out ($near gold pixels, then $far)"
note "the wheel moved the camera out ($near gold pixels, then $far)"

scr_key_to "$win" q
wait_exit "$first" 15 || fail "a typed key did not end the saver"
[ "$EXIT_STATUS" = 0 ] || fail "the saver ended with $EXIT_STATUS"
note "a typed key ended it"

scr_run /x 5
picture=$(scr_wait_window "$SCR_CAPTION" "$screen")
# The preview picture at natural size in the top-left corner, the button-face grey elsewhere.
picture_on_grey() {
  screenshot "$E2E_DIR/picture.png"
  corner=$(brightness "$E2E_DIR/picture.png" "150x110+1+1") rest=$(pixel "$E2E_DIR/picture.png" 500 400)
  [ "$rest" = 212,208,200 ] && awk -v c="$corner" 'BEGIN { exit !(c < 0.35) }'
}
poll 10 picture_on_grey || fail "no picture in the corner of a grey window (corner brightness $corner, $rest below)"
scr_key_to "$picture" space
wait_exit "$SCR_PID" 10 || fail "a typed key did not close the picture window"
[ "$EXIT_STATUS" = 0 ] || fail "the picture window ended with $EXIT_STATUS"
note "/x 5: the full-screen picture window, closed by a key"
echo PASS
