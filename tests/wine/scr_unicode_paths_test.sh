#!/usr/bin/env bash
# zindleclock.scr under Wine with paths beyond the ANSI code page: the program in a folder named
# in Cyrillic and CJK finds JOKERMAN.TTF beside it (no "Font not install!!!"), and
# --snapshot 'C:\Users\Jürgen\clock.png' writes the picture there.
source "$(dirname "$0")/scr_lib.sh"
export LC_ALL=C.UTF-8  # Wine takes the command line's bytes as UTF-8 in this locale
scr_start

folder="$WINEPREFIX/drive_c/Программы 時計"
user="$WINEPREFIX/drive_c/users/Jürgen"
trap 'rm -rf "$folder" "$user"; scr_cleanup' EXIT  # the build's prefix keeps neither
mkdir -p "$folder" "$user"
cp "$SCR_PROGRAM" "$E2E_DIR/bin/JOKERMAN.TTF" "$folder/"

# Renders a small snapshot into C:\Users\Jürgen\clock.png with the program in the folder; the
# status in $status, standard error in snapshot.err.
snapshot() {
  rm -f "$user/clock.png"
  status=0
  wine "$folder/zindleclock.scr" --snapshot 'C:\Users\Jürgen\clock.png' --size 160x120 \
    >/dev/null 2>"$E2E_DIR/snapshot.err" || status=$?
}

snapshot
[ "$status" = 0 ] || fail "--snapshot ended with $status: $(cat "$E2E_DIR/snapshot.err")"
[ -s "$user/clock.png" ] || fail "no picture at C:\\Users\\Jürgen\\clock.png: $(ls "$user")"
size=$(/usr/bin/identify -format '%wx%h' "$user/clock.png")
[ "$size" = 160x120 ] || fail "the picture is $size, not 160x120"
! grep -q "Font not install" "$E2E_DIR/snapshot.err" ||
  fail "JOKERMAN.TTF beside the program in '$folder' was not found: $(cat "$E2E_DIR/snapshot.err")"
note "the picture went to C:\\Users\\Jürgen\\clock.png, and JOKERMAN.TTF was found in 'C:\\Программы 時計'"

# The message the first run did not give, without the font: the run above did look for it.
rm "$folder/JOKERMAN.TTF"
snapshot
grep -q "Font not install!!!" "$E2E_DIR/snapshot.err" ||
  fail "no \"Font not install!!!\" without the font file: $(cat "$E2E_DIR/snapshot.err")"
note "without the file the same run says \"Font not install!!!\""
echo PASS
