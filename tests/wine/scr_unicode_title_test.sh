#!/usr/bin/env bash
# zindleclock.scr /c under Wine with titles beyond the ANSI code page (Wine's is 1252 here):
#  - Cyrillic and CJK typed into the dialog (as the system's on-screen keyboard types, any
#    character a key press) and saved are in the registry exactly, as UTF-16 (reg export);
#  - a REG_EXPAND_SZ title with a lone surrogate, stored by another program, shows and saves as
#    REG_SZ with U+FFFD in the surrogate's place;
#  - the field's limit of 1000 counts characters, not UTF-16 units: a character above U+FFFF
#    (two units) is taken as the 1000th, a 1001st is refused.
source "$(dirname "$0")/scr_lib.sh"
export LC_ALL=C.UTF-8  # the titles below, and bash counting their characters
scr_start
TYPE_TEXT="$ZC_BINARY_DIR/tests/type_text.exe"

# The value "Text" as the registry keeps it, in UTF-8: "TYPE=data" as reg export writes it
# (UTF-16 with a byte-order mark): "Text"="..." for REG_SZ, "Text"=hex(2):... for others.
exported() {
  wine reg export "$SCR_KEY" "$(winepath -w "$E2E_DIR/export.reg")" /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$E2E_DIR/export.reg" | tr -d '\r' | grep -a '^"Text"=' || true
}
# Waits up to 5 s for the value to be $1; fails with the first 80 characters of what is there.
wait_exported() {
  is_exported() { [ "$(exported)" = "$1" ]; }
  poll 5 is_exported "$1" && return 0
  local now
  now=$(exported)
  fail "${2:-Save} left ${now:0:80}... (${#now} characters), not ${1:0:80}... (${#1} characters)"
}
# Stores the title from a file in the registry editor's own format, UTF-16 (regedit /S).
import_title() {
  { printf '\xff\xfe'; printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\PeloscreensaverZindleClock]\r\n%s\r\n' "$1" |
    iconv -f UTF-8 -t UTF-16LE; } >"$E2E_DIR/import.reg"
  wine regedit /S "$(winepath -w "$E2E_DIR/import.reg")" >/dev/null 2>&1
}
# Opens the dialog, waits for it and its field's focus; sets dlg.
open_dialog() {
  scr_run /c
  dlg=$(scr_wait_window Config 442x387)
  poll 5 is_active "$dlg" || fail "the dialog did not get the focus"
}
# Tab, Tab, Tab from the field to Save (past the hidden Cancel and OK buttons), then Enter.
press_save() { xdotool key Tab Tab Tab Return; }
close_dialog() {
  xdotool key alt+F4
  wait_exit "$SCR_PID" 10 || fail "Alt+F4 did not close the dialog"
}

title="Привет, 時計"
open_dialog
wine "$TYPE_TEXT" "$title" || fail "type_text could not type"
press_save
wait_exported "\"Text\"=\"$title\"" "Save of a typed Cyrillic and CJK title"
[ "$(scr_reg_value Text | cut -d' ' -f1)" = REG_SZ ] || fail "stored as $(scr_reg_value Text), not REG_SZ"
screenshot "$E2E_DIR/typed.png"
close_dialog
note "typed Cyrillic and CJK saved exactly, as REG_SZ in UTF-16"

# "Ж", a lone high surrogate D800, "時", as REG_EXPAND_SZ (hex(2): UTF-16 units and the zero).
import_title '"Text"=hex(2):16,04,00,d8,42,66,00,00'
open_dialog
press_save
wait_exported '"Text"="Ж�時"' "Save of a REG_EXPAND_SZ title with a lone surrogate"
close_dialog
note "a REG_EXPAND_SZ title with a lone surrogate showed and saved as REG_SZ with U+FFFD in its place"

# 999 times U+6642 (one UTF-16 unit each). Typed at the end, U+1F550 (two units, one character)
# fits as the 1000th; "z" typed at the start then does not, though the units would have room
# (at the start, as the store itself keeps only a title's first 1000 characters).
many=$(printf '時%.0s' $(seq 999))
import_title "\"Text\"=\"$many\""
open_dialog
xdotool key End
wine "$TYPE_TEXT" "🕐" || fail "type_text could not type"
xdotool key Home
wine "$TYPE_TEXT" "z" || fail "type_text could not type"
press_save
wait_exported "\"Text\"=\"$many🕐\"" "Save after typing two characters into a field of 999"
close_dialog
note "the field took a character above U+FFFF as its 1000th and refused a 1001st"
echo PASS
