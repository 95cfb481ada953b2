#!/usr/bin/env bash
# zindleclock.scr /c under Wine, driven by keys: the "Config" dialog opens with the text field
# focused; typed keys fill it, Save stores the trimmed text in the registry and keeps the dialog
# open; Escape leaves it open; Enter and the hidden Cancel button close it without storing.
source "$(dirname "$0")/scr_lib.sh"
scr_start

stored_text() { scr_reg_value Text; }

scr_run /c
dlg=$(scr_wait_window Config 442x387)
sleep 0.5
screenshot "$E2E_DIR/config.png"
# The green top panel, the grey lower one, a white text field (at 8,40 in the group box at
# 6,9 of the panel at 1,145 of the panel at 0,0, inside bevels of 1 pixel each).
read -r x y _ _ < <(geometry "$dlg")
[ "$(pixel "$E2E_DIR/config.png" $((x + 40)) $((y + 40)))" = 192,220,192 ] || fail "no green panel at the top"
[ "$(pixel "$E2E_DIR/config.png" $((x + 40)) $((y + 300)))" = 212,208,200 ] || fail "no grey panel below"
[ "$(pixel "$E2E_DIR/config.png" $((x + 300)) $((y + 1 + 145 + 9 + 40 + 10)))" = 255,255,255 ] ||
  fail "no white text field"
xdotool key Escape
sleep 0.3
running "$SCR_PID" || fail "Escape closed the dialog"
# Keys: Shift+Tab from the field to Close and Tab back, then the new text and Tab, Tab, Tab to
# Save (past the hidden Cancel and OK buttons).
xdotool key shift+Tab Tab
xdotool type --delay 30 "   Tick tock   "
xdotool key Tab Tab Tab Return
for i in $(seq 30); do [ "$(stored_text)" = "REG_SZ Tick tock" ] && break; sleep 0.1; done
[ "$(stored_text)" = "REG_SZ Tick tock" ] || fail "Save stored '$(stored_text)'"
running "$SCR_PID" || fail "Save closed the dialog"
note "typed keys and Save stored the trimmed text; Escape left the dialog open"

# Space on Close ends the program.
xdotool key Tab space
wait_exit "$SCR_PID" 10 || fail "Space on Close did not end the program"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"

# The stored text comes back selected: typing replaces it; Enter presses OK, storing nothing.
scr_run /c
scr_wait_window Config 442x387 >/dev/null
sleep 0.5
xdotool type --delay 30 "Something else"
xdotool key Return
wait_exit "$SCR_PID" 10 || fail "Enter did not close the dialog"
[ "$(stored_text)" = "REG_SZ Tick tock" ] || fail "Enter stored '$(stored_text)'"
note "Enter closed the dialog without storing"

# Tab from the field goes to the hidden Cancel button; Space there closes, storing nothing.
scr_run /c
scr_wait_window Config 442x387 >/dev/null
sleep 0.5
xdotool type --delay 30 "Nor this"
xdotool key Tab space
wait_exit "$SCR_PID" 10 || fail "Tab and Space did not close the dialog"
[ "$(stored_text)" = "REG_SZ Tick tock" ] || fail "the hidden Cancel stored '$(stored_text)'"
note "Tab, Space: the hidden Cancel closed it without storing"
echo PASS
