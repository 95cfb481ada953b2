#!/usr/bin/env bash
# Without "JOKERMAN.TTF" beside the program, "Font not install!!!" shows before the clock; once
# it is closed the clock runs with a substitute font.
source "$(dirname "$0")/lib.sh"
e2e_start --wm

start_clock /s
box=$(wait_window "3D Zindle Clock 2")
screen=$(xdpyinfo | awk '/dimensions:/{print $2}')
# Its size settles once the window manager has placed it (at most $1 times the design's density).
box_sized() { read -r _ _ w h < <(geometry "$box") && [ "$w" -lt $((600 * ${1:-1})) ] && [ "$h" -lt $((300 * ${1:-1})) ]; }
poll 5 box_sized || true
[ "${w}x$h" != "$screen" ] || fail "the clock came before the font message"
box_sized || fail "the first window is not a message box: ${w}x$h"
read -r w96 h96 <<<"$w $h"
screenshot "$E2E_DIR/message.png"
note "a message box came first (${w}x$h)"

key_to "$box" Return
full_screen_clock() {
  win=$(xdotool search --onlyvisible --name '^3D Zindle Clock 2$' | head -n1 || true)
  [ -n "$win" ] && read -r _ _ w h < <(geometry "$win") && [ "${w}x$h" = "$screen" ]
}
poll 10 full_screen_clock || fail "no full-screen clock after the message"
# Gold numerals and hands somewhere on the sky.
poll 15 gold_on_screen || fail "too little gold on screen ($gold pixels)"
note "the clock runs with a substitute font ($gold gold pixels)"

key_to "$win" q
wait_exit "$CLOCK_PID" 15 || fail "q did not end the saver"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"

# On a screen of 192 dots per inch (the desktop's Xft.dpi) the box, its text, icon and button are
# twice as large: its size within a tenth of twice the size above (text is measured in the
# font's own size, not scaled from the smaller one).
xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	192"
start_clock /s
box=$(wait_window "3D Zindle Clock 2")
poll 5 box_sized 2 || true
box_sized 2 || fail "at 192 dpi the first window is not a message box: ${w}x$h"
for pair in "$w $w96 width" "$h $h96 height"; do
  read -r at192 at96 what <<<"$pair"
  ((at192 * 10 >= at96 * 18 && at192 * 10 <= at96 * 22)) ||
    fail "at 192 dpi the box's $what is $at192, not about twice $at96"
done
screenshot "$E2E_DIR/message-192.png"
note "at 192 dpi the message box is ${w}x$h, against ${w96}x$h96 at 96"
key_to "$box" Return
poll 10 full_screen_clock || fail "no full-screen clock after the message at 192 dpi"
key_to "$win" q
wait_exit "$CLOCK_PID" 15 || fail "q did not end the saver at 192 dpi"
