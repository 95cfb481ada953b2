#!/usr/bin/env bash
# "cmake --install" into a prefix puts every file where Debian's XScreenSaver looks for it: the
# program among its savers, the settings description among its configs, plus the man page and a
# desktop entry that names the installed program.
source "$(dirname "$0")/lib.sh"

prefix="$E2E_DIR/prefix"
cmake --install "$ZC_BINARY_DIR" --prefix "$prefix" >"$E2E_DIR/install.log" 2>&1 ||
  fail "install failed: $(cat "$E2E_DIR/install.log")"
for file in libexec/xscreensaver/zindleclock share/xscreensaver/config/zindleclock.xml \
  share/man/man6/zindleclock.6 share/applications/zindleclock.desktop; do
  [ -s "$prefix/$file" ] || fail "$file is missing: $(find "$prefix" -type f)"
done
[ -x "$prefix/libexec/xscreensaver/zindleclock" ] || fail "the program is not executable"
"$prefix/libexec/xscreensaver/zindleclock" --version | grep -q "^zindleclock " || fail "the installed program does not run"
# The daemon's config folder takes it: the same shape as its own descriptions, named after us.
xml="$prefix/share/xscreensaver/config/zindleclock.xml"
grep -q '<screensaver name="zindleclock" _label="3D Zindle Clock 2"' "$xml" || fail "no name or label in $xml"
grep -q 'arg="-text %"' "$xml" && grep -q 'arg="-delay %"' "$xml" && grep -q 'arg-set="-fps"' "$xml" ||
  fail "options missing from $xml"
if command -v xmllint >/dev/null; then xmllint --noout "$xml" || fail "$xml is not well-formed"; fi
grep -qx "Exec=$prefix/libexec/xscreensaver/zindleclock /c" "$prefix/share/applications/zindleclock.desktop" ||
  fail "the desktop entry does not open the installed program's settings: $(cat "$prefix/share/applications/zindleclock.desktop")"
man -l "$prefix/share/man/man6/zindleclock.6" 2>/dev/null | grep -q "XSCREENSAVER_WINDOW" ||
  grep -q "XSCREENSAVER_WINDOW" "$prefix/share/man/man6/zindleclock.6" || fail "the man page does not read"
note "installed where the daemon looks"
