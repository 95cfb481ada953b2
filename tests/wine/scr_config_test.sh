#!/usr/bin/env bash
# zindleclock.scr /c under Wine, driven by keys: the "Config" dialog opens with the text field
# focused; typed keys fill it, Save stores the trimmed text in the registry and keeps the dialog
# open; Escape leaves it open; Enter, the hidden Cancel button and Alt+F4 close it without
# storing. A label with a hint shows it while the pointer rests on it; the pointer is a hand
# over the links and buttons that ask for one.
source "$(dirname "$0")/scr_lib.sh"
scr_start

stored_text() { scr_reg_value Text; }

# Whether a hint window shows just below the pointer at (x, y) on the screen.
hint_below() {
  local id wx wy ww wh
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    read -r wx wy ww wh <<<"$(geometry "$id")"
    ((wh > 10 && wh < 30 && ww > 20 && wy > $2 && wy < $2 + 40 && wx > $1 - 20 && wx < $1 + 40)) && return 0
  done
  return 1
}

# Rests the pointer at a point of the dialog's client area and waits up to $4 seconds for a hint
# just below it.
hint_on_rest() {
  local x y
  read -r x y _ _ < <(geometry "$1")
  xdotool mousemove $((x + $2)) $((y + $3)) mousemove $((x + $2 + 2)) $((y + $3 + 1))
  poll "$4" hint_below $((x + $2 + 2)) $((y + $3 + 1))
}

scr_run /c
dlg=$(scr_wait_window Config 442x387)
# The green top panel, the grey lower one, a white text field (at 8,40 in the group box at
# 6,9 of the panel at 1,145 of the panel at 0,0, inside bevels of 1 pixel each).
dialog_painted() {
  screenshot "$E2E_DIR/config.png"
  read -r x y _ _ < <(geometry "$dlg")
  top=$(pixel "$E2E_DIR/config.png" $((x + 40)) $((y + 40)))
  lower=$(pixel "$E2E_DIR/config.png" $((x + 40)) $((y + 300)))
  field=$(pixel "$E2E_DIR/config.png" $((x + 300)) $((y + 1 + 145 + 9 + 40 + 10)))
  [ "$top $lower $field" = "192,220,192 212,208,200 255,255,255" ]
}
poll 10 dialog_painted || fail "not a green panel, a grey panel and a white field: $top, $lower, $field"
poll 5 is_active "$dlg" || fail "the dialog did not get the focus"
# Escape leaves the dialog open: the keys after it still reach it (the text stored below).
xdotool key Escape
# Keys: Shift+Tab from the field to Close and Tab back, then the new text and Tab, Tab, Tab to
# Save (past the hidden Cancel and OK buttons).
xdotool key shift+Tab Tab
xdotool type --delay 30 "   Tick tock   "
xdotool key Tab Tab Tab Return
stored_tick_tock() { [ "$(stored_text)" = "REG_SZ Tick tock" ]; }
poll 5 stored_tick_tock || true
[ "$(stored_text)" = "REG_SZ Tick tock" ] || fail "Save stored '$(stored_text)' (did Escape close the dialog?)"
running "$SCR_PID" || fail "Save closed the dialog"
note "typed keys and Save stored the trimmed text; Escape left the dialog open"

# "Home site" (at 357,17 of the top panel at 1,1) has a hint; "Your 3D text on the clock" (at
# 8,24 of the group box) has none.
hint_on_rest "$dlg" 370 25 5 || fail "no hint below the pointer on \"Home site\""
# None comes within three times the time the hint above took at most.
! hint_on_rest "$dlg" 60 $((1 + 145 + 9 + 24 + 6)) 3 || fail "a hint on a label that has none"
note "a hint shows on a label with one, none on a label without"

# Points of the client area and the pointer shape there: the links and the Save button ask for
# the hand, the text field shows its I-beam, the rest the arrow.
while read -r px py shape what; do
  read -r x y _ _ < <(geometry "$dlg")
  scr_pointer_is "$shape" $((x + px)) $((y + py)) || fail "the pointer over $what is '$SCR_POINTER', not '$shape'"
done <<'POINTS'
370 25 hand2 "Home site"
360 52 hand2 "send E-Mail"
390 206 hand2 Save
100 205 xterm the-text-field
200 80 left_ptr the-top-panel
60 186 left_ptr "Your 3D text on the clock"
POINTS
note "hand over the links and Save, I-beam over the field, arrow elsewhere"

# Space on Close ends the program.
xdotool key Tab space
wait_exit "$SCR_PID" 10 || fail "Space on Close did not end the program"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"

# The stored text comes back selected and typing replaces it; then Enter presses OK, Tab from the
# field goes to the hidden Cancel button and Space presses it, Alt+F4 closes the window: each
# ends the dialog without storing. Each entry: the keys, then what they are.
closes=("Return:Enter" "Tab space:Tab and Space on the hidden Cancel" "alt+F4:Alt+F4")
for close in "${closes[@]}"; do
  keys=${close%%:*} what=${close#*:}
  scr_run /c
  dlg=$(scr_wait_window Config 442x387)
  poll 5 is_active "$dlg" || fail "$what: the dialog did not get the focus"
  xdotool type --delay 30 "Not this"
  xdotool key $keys
  wait_exit "$SCR_PID" 10 || fail "$what did not close the dialog"
  [ "$(stored_text)" = "REG_SZ Tick tock" ] || fail "$what stored '$(stored_text)'"
  note "$what closed the dialog without storing"
done
echo PASS
