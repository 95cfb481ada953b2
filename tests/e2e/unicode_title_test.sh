#!/usr/bin/env bash
# Titles beyond ASCII in the settings dialog (FLTK's UTF-8 field): Cyrillic and CJK typed into
# it are saved in the registry file exactly, in UTF-8; a stored title of 1200 CJK characters
# shows as its first 1000, the field takes no more, and Save stores those 1000 characters
# (3000 bytes): the limit counts characters.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8  # the titles below, and bash counting their characters
e2e_start --wm

stored_text() { grep -a '^"Text"=' "$REGISTRY" 2>/dev/null || true; }
wait_stored() {
  local i
  for i in $(seq 100); do [ "$(stored_text)" = "$1" ] && return 0; sleep 0.1; done
  fail "Save stored $(stored_text), not $1"
}
# Save lies at 344,38 of the group box at 6,9 of the panel at 1,145 (75x25): its middle.
press_save() { xdotool mousemove --window "$1" $((1 + 6 + 344 + 37)) $((145 + 9 + 38 + 12)) click 1; }

title="Привет, 時計"
start_clock /c
dlg=$(wait_window Config)
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
xdotool type --delay 40 "$title"
press_save "$dlg"
wait_stored "\"Text\"=\"$title\""
screenshot "$E2E_DIR/typed.png"
note "typed Cyrillic and CJK saved exactly: $(stored_text)"
xdotool key alt+F4
wait_exit "$CLOCK_PID" 10 || fail "Alt+F4 did not close the dialog"

# 1200 times U+6642, three bytes each; the field shows the first 1000 and refuses a 1001st.
many=$(printf '時%.0s' $(seq 1200))
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\PeloscreensaverZindleClock]\n"Text"="%s"\n\n' "$many" >"$REGISTRY"
start_clock /c
dlg=$(wait_window Config)
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
xdotool key End
xdotool type --delay 40 "時"
press_save "$dlg"
wait_stored "\"Text\"=\"${many:0:1000}\""
note "1200 stored CJK characters: the field kept 1000 and Save stored them ($(stored_text | wc -c) bytes with the name)"
xdotool key alt+F4
wait_exit "$CLOCK_PID" 10 || fail "Alt+F4 did not close the dialog"
echo PASS
