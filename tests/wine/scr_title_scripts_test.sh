#!/usr/bin/env bash
# Titles in every script under Wine, with the test fonts in the prefix's font folder and a
# Latin-only Jokerman beside the program: zindleclock.scr --snapshot draws each title of the table
# as the Linux build does (its reference picture, tests/fonts/reference), and shapes each run as
# hb-shape does in the same font file. A character no font has is reported once.
source "$(dirname "$0")/scr_lib.sh"
source "$(dirname "$0")/../fonts/titles_lib.sh"
command -v hb-shape >/dev/null || fail "hb-shape is missing: run tools/install-deps.sh"
scr_start
make_test_fonts
cp "$E2E_DIR/testfonts/JOKERMAN.TTF" "$E2E_DIR/bin/"
FONTS_FOLDER="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$FONTS_FOLDER"
installed=()
for font in "$E2E_DIR"/testfonts/fonts/*; do
  [ -e "$FONTS_FOLDER/$(basename "$font")" ] && continue
  cp "$font" "$FONTS_FOLDER/" && installed+=("$FONTS_FOLDER/$(basename "$font")")
done
remove_fonts() {
  local status=$?
  rm -f "${installed[@]}"
  scr_cleanup
  return $status
}
trap remove_fonts EXIT

# snapshot TITLE FILE, as the Linux test takes it.
snapshot() {
  if [ -n "$1" ]; then
    wine reg add "$SCR_KEY" /v Text /t REG_SZ /d "$1" /f >/dev/null 2>&1 || fail "the title \"$1\" was not stored"
  else
    wine reg delete "$SCR_KEY" /f >/dev/null 2>&1 || true
  fi
  # The program reads the title through the wide registry functions, whatever Wine's ANSI code
  # page (1252 here): no title depends on it.
  wine "$SCR_PROGRAM" --snapshot "$(winepath -w "$2")" --size 480x270 --time 10:10:30 \
    --scene-time 7.85 >/dev/null 2>"$E2E_DIR/scr.err" || fail "no snapshot of \"$1\": $(cat "$E2E_DIR/scr.err")"
}
# shape_line's FONT is a file of the font folder, or the face GDI matched for Jokerman.
font_file() {
  if [ "$1" = Jokerman ]; then echo "$E2E_DIR/testfonts/JOKERMAN.TTF"; else echo "$E2E_DIR/testfonts/fonts/${1##*\\}"; fi
}

while IFS=$'\t' read -r name title; do
  picture="$E2E_DIR/$name.png"
  snapshot "$title" "$picture"
  # Both systems draw through Mesa, but not by the same path: edges may differ a little.
  differing=$(differing_pixels "$picture" "$FONTS_SOURCE/reference/$name.png" 10)
  ((differing < 200)) || fail "$name: \"$title\" is drawn otherwise than on Linux ($differing pixels differ; kept in $picture)"
  check_missing_report "$name" "$E2E_DIR/scr.err"
  [ -n "$title" ] || title="Your 3D text on the clock"
  printf '%s' "$title" >"$E2E_DIR/title.txt"
  runs=$(wine "$ZC_BINARY_DIR/tests/shape_line.exe" "$(winepath -w "$E2E_DIR/title.txt")" \
    "$(winepath -w "$E2E_DIR/bin/JOKERMAN.TTF")" 2>/dev/null | tr -d '\r')
  check_against_hb_shape "$title" "$runs" font_file
  note "$name: \"$title\" drawn as on Linux ($differing pixels differ), shaped as hb-shape shapes it"
done < <(title_table)
echo PASS
