#!/usr/bin/env bash
# Without "JOKERMAN.TTF" beside the program, "Font not install!!!" shows before the clock; once
# it is closed the clock runs with a substitute font.
source "$(dirname "$0")/lib.sh"
e2e_start --wm

start_clock /s
box=$(wait_window "3D Zindle Clock 2")
sleep 1
read -r _ _ w h < <(geometry "$box")
screen=$(xdpyinfo | awk '/dimensions:/{print $2}')
[ "${w}x$h" != "$screen" ] || fail "the clock came before the font message"
[ "$w" -lt 600 ] && [ "$h" -lt 300 ] || fail "the first window is not a message box: ${w}x$h"
screenshot "$E2E_DIR/message.png"
note "a message box came first (${w}x$h)"

xdotool key Return
for i in $(seq 50); do
  win=$(xdotool search --onlyvisible --name '^3D Zindle Clock 2$' | head -n1 || true)
  [ -n "$win" ] && read -r _ _ w h < <(geometry "$win") && [ "${w}x$h" = "$screen" ] && break
  sleep 0.2
done
[ "${w}x$h" = "$screen" ] || fail "no full-screen clock after the message"
sleep 1
screenshot "$E2E_DIR/clock.png"
# Gold numerals and hands somewhere on the sky.
gold=$(/usr/bin/convert "$E2E_DIR/clock.png" -fx "(r>0.4 && r>=g && g>b+0.1) ? 1 : 0" -format "%[fx:mean*w*h]" info:)
awk -v g="$gold" 'BEGIN { exit !(g > 500) }' || fail "too little gold on screen ($gold pixels)"
note "the clock runs with a substitute font ($gold gold pixels)"

xdotool key q
wait_exit "$CLOCK_PID" 15 || fail "q did not end the saver"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
