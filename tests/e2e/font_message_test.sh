#!/usr/bin/env bash
# Without "JOKERMAN.TTF" beside the program, "Font not install!!!" shows before the clock; once
# it is closed the clock runs with a substitute font.
source "$(dirname "$0")/lib.sh"
e2e_start --wm

start_clock /s
box=$(wait_window "3D Zindle Clock 2")
screen=$(xdpyinfo | awk '/dimensions:/{print $2}')
# Its size settles once the window manager has placed it.
box_sized() { read -r _ _ w h < <(geometry "$box") && [ "$w" -lt 600 ] && [ "$h" -lt 300 ]; }
poll 5 box_sized || true
[ "${w}x$h" != "$screen" ] || fail "the clock came before the font message"
box_sized || fail "the first window is not a message box: ${w}x$h"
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
