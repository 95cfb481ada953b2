#!/usr/bin/env bash
# Titles in every script, drawn by --snapshot with the test fonts only (a private fontconfig
# configuration) and a Latin-only Jokerman beside the program: each picture is its reference
# (tests/fonts/reference, looked at when made; the Latin ones drawn before other fonts stood in),
# shows more than a blank title, and each run the clock shapes is what hb-shape makes of it in
# that font. A character no font has is reported once and drawn as a box; 1000 CJK characters
# draw too, and the time to the picture is printed.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../fonts/titles_lib.sh"
command -v hb-shape >/dev/null || fail "hb-shape is missing: run tools/install-deps.sh"
REFERENCES="$FONTS_SOURCE/reference"
make_test_fonts
mkdir -p "$E2E_DIR/bin"
cp "$CLOCK" "$E2E_DIR/bin/"
cp "$E2E_DIR/testfonts/JOKERMAN.TTF" "$E2E_DIR/bin/"
export FONTCONFIG_FILE="$E2E_DIR/testfonts/fonts.conf"

store_title() {
  mkdir -p "$(dirname "$REGISTRY")"
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\PeloscreensaverZindleClock]\n"Text"="%s"\n\n' "$1" >"$REGISTRY"
}
# snapshot TITLE FILE: the title's picture, as the clock faces us at scene time 7.85.
snapshot() {
  if [ -n "$1" ]; then store_title "$1"; else rm -f "$REGISTRY"; fi
  env -u DISPLAY "$E2E_DIR/bin/zindleclock" --snapshot "$2" --size 480x270 --time 10:10:30 --scene-time 7.85 \
    2>"$E2E_DIR/clock.err" || fail "no snapshot of \"$1\""
}

start=$(date +%s%N)
snapshot " " "$E2E_DIR/blank.png"
blank_took=$((($(date +%s%N) - start) / 1000000))
while IFS=$'\t' read -r name title; do
  picture="$E2E_DIR/$name.png"
  snapshot "$title" "$picture"
  if [ -n "${ZC_UPDATE_REFERENCES:-}" ] && [ "$name" != default ] && [ "$name" != latin1 ]; then
    cp "$picture" "$REFERENCES/$name.png"
  fi
  [ "$(differing_pixels "$picture" "$REFERENCES/$name.png")" = 0 ] ||
    fail "$name: \"$title\" is drawn otherwise than in its reference ($(differing_pixels "$picture" "$REFERENCES/$name.png") pixels differ; kept in $picture)"
  [ "$(differing_pixels "$picture" "$E2E_DIR/blank.png" 10)" -gt 100 ] || fail "$name: \"$title\" draws (almost) nothing"
  check_missing_report "$name" "$E2E_DIR/clock.err"
  [ -n "$title" ] || title="Your 3D text on the clock"
  printf '%s' "$title" >"$E2E_DIR/title.txt"
  check_against_hb_shape "$title" "$("$ZC_BINARY_DIR/tests/shape_line" "$E2E_DIR/title.txt" "$E2E_DIR/bin/JOKERMAN.TTF")" echo
  note "$name: \"$title\" drawn as its reference, shaped as hb-shape shapes it"
done < <(title_table)

# 1000 CJK characters: every one from the CJK font, each glyph built once.
title=$(cjk_title)
start=$(date +%s%N)
snapshot "$title" "$E2E_DIR/cjk1000.png"
took=$((($(date +%s%N) - start) / 1000000))
[ "$(differing_pixels "$E2E_DIR/cjk1000.png" "$E2E_DIR/blank.png" 10)" -gt 100 ] || fail "1000 CJK characters draw nothing"
[ ! -s "$E2E_DIR/clock.err" ] || fail "1000 CJK characters: $(cat "$E2E_DIR/clock.err")"
printf '%s' "$title" >"$E2E_DIR/title.txt"
check_against_hb_shape "$title" "$("$ZC_BINARY_DIR/tests/shape_line" "$E2E_DIR/title.txt" "$E2E_DIR/bin/JOKERMAN.TTF")" echo
note "1000 CJK characters: snapshot in $took ms (a blank title's: $blank_took ms), shaped as hb-shape shapes them"
echo PASS
