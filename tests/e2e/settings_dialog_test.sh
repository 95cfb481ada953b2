#!/usr/bin/env bash
# The settings dialog: /c and no argument open "Config" with its frame's corner at 391, 147; Save
# stores the trimmed text and Close keeps it; Enter closes without storing; Escape leaves the
# dialog open.
source "$(dirname "$0")/lib.sh"
e2e_start --wm

stored_text() { grep -a '^"Text"=' "$REGISTRY" 2>/dev/null || true; }

# Waits up to 10 s until the stored text is $1 ('"Text"="..."'); fails with what is there.
wait_stored() {
  local i
  for i in $(seq 100); do [ "$(stored_text)" = "$1" ] && return 0; sleep 0.1; done
  fail "${2:-Save} stored $(stored_text), not $1"
}

# The top-left corner "X Y" of the window manager's frame around window $1: its ancestor just
# below the root.
frame_corner() {
  local window=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/{print $4}')
  while parent=$(xwininfo -tree -id "$window" | awk '/Parent window id:/{print $4}') && [ "$parent" != "$root" ]; do
    window=$parent
  done
  read -r x y _ < <(geometry "$window")
  echo "$x $y"
}

# Field, Save at (344+6+?) -- the dialog's controls are found by their place in the client area.
# Save: GroupBox1 (6,9) inside Panel3 (1,145) inside Panel1; Button1 at 344,38, 75x25.
click_in() {  # window, x, y in client coordinates
  xdotool mousemove --window "$1" "$2" "$3" click 1
}
SAVE_X=$((1 + 1 + 6 + 344 + 37)); SAVE_Y=$((1 + 145 + 9 + 38 + 12))
CLOSE_X=$((1 + 1 + 188 + 37)); CLOSE_Y=$((1 + 145 + 203 + 12))
FIELD_X=$((1 + 1 + 6 + 8 + 150)); FIELD_Y=$((1 + 145 + 9 + 40 + 10))  # EditText at 8,40, 313x21

# /c: type a text with blanks around it, Save, then Close.
start_clock /c
dlg=$(wait_window Config)
# The frame (title bar and border) at the designed place, as on Windows: the window manager puts
# the frame first and the inside is moved once it has said how wide the frame is.
for i in $(seq 100); do [ "$(frame_corner "$dlg")" = "391 147" ] && break; sleep 0.1; done
[ "$(frame_corner "$dlg")" = "391 147" ] || fail "the dialog's frame is at $(frame_corner "$dlg"), not 391 147"
screenshot "$E2E_DIR/config.png"
read -r _ _ w h < <(geometry "$dlg")
[ "${w}x$h" = "442x387" ] || fail "the dialog's client area is ${w}x$h, not 442x387"
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
xdotool type --delay 20 "   Tick tock   "
click_in "$dlg" $SAVE_X $SAVE_Y
wait_stored '"Text"="Tick tock"'
[ "$(frame_corner "$dlg")" = "391 147" ] || fail "the dialog's frame moved to $(frame_corner "$dlg")"
running "$CLOCK_PID" || fail "Save closed the dialog"
click_in "$dlg" $CLOSE_X $CLOSE_Y
wait_exit "$CLOCK_PID" 10 || fail "Close did not end the program"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
[ "$(stored_text)" = '"Text"="Tick tock"' ] || fail "Close changed the text: $(stored_text)"
note "Save stored the trimmed text, Close kept it"

# No argument: the stored text shows, selected; Escape does nothing; Enter closes, storing nothing.
# Events come in order: a Save pressed after Escape that stores shows Escape did not close it.
start_clock
dlg=$(wait_window Config)
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
xdotool type --delay 20 "Kept"
xdotool key Escape
click_in "$dlg" $SAVE_X $SAVE_Y
wait_stored '"Text"="Kept"' "Save after Escape (Escape closed the dialog?)"
running "$CLOCK_PID" || fail "Escape closed the dialog"
click_in "$dlg" $FIELD_X $FIELD_Y  # the focus back from Save to the field
xdotool type --delay 20 "Something else"
xdotool key Return
wait_exit "$CLOCK_PID" 10 || fail "Enter did not close the dialog"
[ "$(stored_text)" = '"Text"="Kept"' ] || fail "Enter stored something: $(stored_text)"
note "Escape left it open, Enter closed it without storing"

# The close box stores nothing either.
start_clock /C:1234
dlg=$(wait_window Config)
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
xdotool type --delay 20 "Not this"
xdotool key alt+F4
wait_exit "$CLOCK_PID" 10 || fail "Alt+F4 did not close the dialog"
[ "$(stored_text)" = '"Text"="Kept"' ] || fail "closing stored something: $(stored_text)"
note "the close box stored nothing"

# Tab from the field goes to the hidden Cancel button; Space there closes, storing nothing.
start_clock /c
dlg=$(wait_window Config)
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
xdotool type --delay 20 "Nor this"
xdotool key Tab space
wait_exit "$CLOCK_PID" 10 || fail "Tab and Space did not close the dialog"
[ "$(stored_text)" = '"Text"="Kept"' ] || fail "the hidden Cancel stored something: $(stored_text)"
note "Tab, Space: the hidden Cancel closed it without storing"
