#!/usr/bin/env bash
# zindleclock.scr /s under Wine, the system's message boxes: a "Text" setting stored as a
# REG_DWORD shows the error box (error icon) before the clock, a missing font file shows
# "Font not install!!!" (no icon); each captioned with the program's title, each closed by
# Enter, after which the clock runs.
source "$(dirname "$0")/scr_lib.sh"
scr_start
screen=$(xdpyinfo | awk '/dimensions:/{print $2}')

# Red pixels (the error icon's disc) inside a window's area of a screenshot.
red_pixels() {
  local x y w h
  read -r x y w h < <(geometry "$2")
  /usr/bin/convert "$1" -crop "${w}x$h+$x+$y" +repage -fx "(r>0.6 && g<0.3 && b<0.3) ? 1 : 0" \
    -format "%[fx:mean*w*h]" info:
}

# Runs /s with Wine's window-text trace on; checks the box that comes first (its text, and
# whether it has the error icon), closes it with Enter and ends the clock that follows.
expect_box() {
  local text=$1 icon=$2 box red
  : >"$E2E_DIR/trace.err"
  WINEDEBUG=-all,trace+win wine "$SCR_PROGRAM" /s >/dev/null 2>"$E2E_DIR/trace.err" &
  SCR_PID=$!
  E2E_PIDS+=($SCR_PID)
  box=$(scr_wait_window "$SCR_CAPTION" small)
  poll 10 grep -aqF "set_window_text L\"$text\"" "$E2E_DIR/trace.err" ||
    fail "the box does not say '$text'; texts set: $(grep -a set_window_text "$E2E_DIR/trace.err" | tail -n 12)"
  # Painted once its text shows in it: dark pixels on the grey.
  box_painted() {
    local x y w h
    read -r x y w h < <(geometry "$box")
    screenshot "$E2E_DIR/box.png"
    dark=$(/usr/bin/convert "$E2E_DIR/box.png" -crop "${w}x$h+$x+$y" +repage -fx "(max(r,max(g,b))<0.3) ? 1 : 0" -format "%[fx:mean*w*h]" info:)
    awk -v d="$dark" 'BEGIN { exit !(d > 30) }'
  }
  poll 10 box_painted || fail "the box shows no text ($dark dark pixels)"
  red=$(red_pixels "$E2E_DIR/box.png" "$box")
  if [ "$icon" = error ]; then
    awk -v r="$red" 'BEGIN { exit !(r > 100) }' || fail "no error icon in the box ($red red pixels)"
  else
    awk -v r="$red" 'BEGIN { exit !(r == 0) }' || fail "an icon in the plain box ($red red pixels)"
  fi
  scr_key_to "$box" Return
  clock=$(scr_wait_window "$SCR_CAPTION" "$screen")
  scr_key_to "$clock" q
  wait_exit "$SCR_PID" 15 || fail "a typed key did not end the saver after the box"
  [ "$EXIT_STATUS" = 0 ] || fail "the saver ended with $EXIT_STATUS"
}

wine reg add "$SCR_KEY" /v Text /t REG_DWORD /d 7 /f >/dev/null 2>&1
expect_box "Invalid data type for 'Text'" error
note "a REG_DWORD Text gave the error box, then the clock"

wine reg delete "$SCR_KEY" /f >/dev/null 2>&1
rm "$E2E_DIR/bin/JOKERMAN.TTF"
expect_box "Font not install!!!" plain
note "a missing font file gave \"Font not install!!!\", then the clock"
echo PASS
