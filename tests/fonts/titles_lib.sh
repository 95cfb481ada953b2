# Shared by the title script tests of both systems (sourced after e2e/lib.sh or wine/scr_lib.sh):
# the table of titles, the test fonts, and hb-shape's word on how the clock shaped a title.
FONTS_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export LC_ALL=C.UTF-8  # bash counts characters, not bytes, in the titles

# Makes the test fonts in $E2E_DIR/testfonts (make_test_fonts.py).
make_test_fonts() {
  /usr/bin/python3 "$FONTS_SOURCE/make_test_fonts.py" "$E2E_DIR/testfonts" 2>"$E2E_DIR/fonttools.log" ||
    fail "the test fonts were not made: $(cat "$E2E_DIR/fonttools.log")"
}

# Prints "NAME<TAB>TITLE" for each title of the table, escapes resolved.
title_table() {
  local name title
  while IFS=$'\t' read -r name title; do
    [[ $name == \#* || -z $name ]] && continue
    printf '%s\t%b\n' "$name" "$title"
  done <"$FONTS_SOURCE/titles.txt"
}

# The character of a title of the table that no outline font has ("no font has ..."), if any.
missing_character() {
  case $1 in
    missing) echo U+E000 ;;
    emoji) echo U+1F970 ;;
  esac
}

# Checks what the clock reported on standard error ($2) for title $1: only "no font has" the
# title's missing character, once.
check_missing_report() {
  local missing reports
  missing=$(missing_character "$1")
  reports=$(grep "no font has" "$2" || true)
  [ "$reports" = "${missing:+zindleclock: no font has $missing}" ] ||
    fail "$1: expected ${missing:-no} report of a missing character, got: $(cat "$2")"
}

# 1000 CJK characters from U+4E00 on.
cjk_title() {
  local i
  for ((i = 0; i < 1000; i++)); do printf "\\U$(printf %08X $((0x4E00 + i)))"; done
}

# Pixels that differ between two pictures by more than the fuzz (a percentage; 0: any change).
differing_pixels() {
  { /usr/bin/compare -metric AE -fuzz "${3:-0}%" "$1" "$2" null: 2>&1 || true; } | sed 's/ .*//'
}

# Checks shape_line's runs (FEATURES "-" for none) of a title against hb-shape with the same font, direction, script and
# features; $1 the title, $2 shape_line's output, $3 a command that prints the font file for
# shape_line's FONT. Fails with the first difference.
check_against_hb_shape() {
  local title=$1 runs=$2 to_file=$3 font dir script features start length ours theirs file
  [ -n "$runs" ] || fail "no runs for \"$title\""
  while IFS=$'\t' read -r font dir script features start length ours; do
    file=$($to_file "$font")
    [ "$features" = - ] && features=
    # (hb-shape 6.0 echoes the context on standard error.)
    theirs=$(hb-shape --no-glyph-names --direction="$dir" --script="$script" --features="$features" \
      --text-before="${title:0:start}" --text-after="${title:start+length}" \
      "$file" "${title:start:length}" 2>/dev/null)
    [ "$ours" = "$theirs" ] ||
      fail "\"${title:start:length}\" in $(basename "$file") ($dir, $script): the clock shaped $ours, hb-shape $theirs"
  done <<<"$runs"
}
