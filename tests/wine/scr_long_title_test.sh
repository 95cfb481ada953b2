#!/usr/bin/env bash
# zindleclock.scr /c under Wine with a stored title of 70,000 characters: the text field shows
# its first 1000 and takes no more, and Save stores those 1000 (without the field's limit the
# edit control hands back a text of 65,536 or more cut to its length modulo 65,536).
source "$(dirname "$0")/scr_lib.sh"
scr_start

stored_length() { scr_reg_value Text | awk '{ print length($2) }'; }

# "0123456789" repeated: the cut falls on a known digit. Imported from a file, as no command
# line holds 70,000 characters.
title=$(head -c 70000 < <(yes 0123456789 | tr -d '\n'))
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\PeloscreensaverZindleClock]\r\n"Text"="%s"\r\n' "$title" \
  >"$E2E_DIR/long.reg"
wine regedit /S "$(winepath -w "$E2E_DIR/long.reg")" >/dev/null 2>&1
[ "$(stored_length)" = 70000 ] || fail "the long title was not stored: length $(stored_length)"

scr_run /c
dlg=$(scr_wait_window Config 442x387)
# End, then a letter the full field must refuse; Tab, Tab, Tab to Save (past the hidden Cancel
# and OK buttons).
scr_key_to "$dlg" End
xdotool type --delay 30 "z"
xdotool key Tab Tab Tab Return
for i in $(seq 50); do [ "$(stored_length)" = 1000 ] && break; sleep 0.1; done
[ "$(stored_length)" = 1000 ] || fail "Save stored $(stored_length) characters, not 1000"
[ "$(scr_reg_value Text)" = "REG_SZ ${title:0:1000}" ] || fail "Save stored other characters than the first 1000"
note "a 70,000-character title shows and saves as its first 1000 characters"
xdotool key alt+F4
wait_exit "$SCR_PID" 10 || fail "Alt+F4 did not close the dialog"
echo PASS
