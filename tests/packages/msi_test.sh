#!/usr/bin/env bash
# The Windows Installer package under Wine, in a prefix of its own: an older package of the same
# upgrade code installed first is replaced by ours (msiexec /i /qn); then the .scr lies in the
# 64-bit system folder, one uninstall entry names our version, publisher and icon, and the
# installed .scr runs /s (a picture on screen); an older package is refused; msiexec /x /qn
# leaves no file and no key of ours.
# ZC_WINDOWS_RELEASE names the Windows Release build the older package is made from.
source "$(dirname "$0")/lib.sh"
source "$ZC_SOURCE_DIR/tools/wine-env.sh"
release=$(realpath "${ZC_WINDOWS_RELEASE:-$ZC_SOURCE_DIR/build-windows-release}")
command -v wine >/dev/null || fail "wine is not installed (tools/install-deps.sh)"

zc_wine_env "$E2E_DIR"
trap 'zc_wine_stop; e2e_cleanup' EXIT
e2e_start
zc_wine_ready

older=0.9
"$ZC_SOURCE_DIR/tools/make-msi.sh" "$release" "$E2E_DIR/older" "$older" >"$E2E_DIR/make-msi.log" 2>&1 ||
  fail "the older package was not made: $(cat "$E2E_DIR/make-msi.log")"
older_msi=$E2E_DIR/older/zindleclock-$older-x64.msi

# msiexec's log (/l*v), its status and the "Return value" lines of its actions.
msiexec_run() {
  local log=$E2E_DIR/msiexec-$1.log
  shift
  local status=0
  wine msiexec "$@" /qn /l*v "$(winepath -w "$log")" >/dev/null 2>&1 || status=$?
  echo "msiexec $*: status $status; $(tr -d '\r' <"$log" 2>/dev/null | grep -a 'Action ended .*: INSTALL\.' | tail -n 1)"
  return $status
}
system32=$WINEPREFIX/drive_c/windows/system32
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# The registry keys named after us below KEY, as "KEY|VALUE1|VALUE2" with the values of the
# names given (each one word: the key's lines are "NAME TYPE DATA").
our_keys() {
  local key=$1 names=$2
  wine reg query "$key" /s 2>/dev/null | tr -d '\r' | awk -v names="$names" '
    function flush() { if (ours) { line = key; for (i = 1; i <= n; i++) line = line "|" value[want[i]]; print line } }
    BEGIN { n = split(names, want, " ") }
    /^HKEY/ { flush(); key = $0; ours = 0; delete value }
    /^    / {
      name = $1; $1 = $2 = ""; sub(/^ +/, ""); value[name] = $0
      if ((name == "DisplayName" || name == "ProductName") && $0 == "3D Zindle Clock 2") ours = 1
    }
    END { flush() }'
}
# The uninstall entries, as "KEY|DisplayVersion|Publisher".
our_entries() { our_keys "$uninstall" "DisplayVersion Publisher"; }
# The Windows Installer's products (whose ProductIcon the programs list shows).
our_products() { our_keys 'HKCR\Installer\Products' ProductIcon; }

msiexec_run older /i "$(winepath -w "$older_msi")" || fail "the older package did not install"
[ "$(our_entries | cut -d'|' -f2)" = "$older" ] || fail "no uninstall entry of version $older: $(our_entries)"
msiexec_run install /i "$(winepath -w "$MSI")" || fail "msiexec /i failed"
[ -f "$system32/zindleclock.scr" ] || fail "no zindleclock.scr in the system folder"
cmp -s "$system32/zindleclock.scr" <(unzip -p "$ZIP" zindleclock.scr) || fail "the installed .scr is not the released one"
entries=$(our_entries)
[ "$(wc -l <<<"$entries")" = 1 ] || fail "the older version was not replaced: $entries"
IFS='|' read -r key version publisher <<<"$entries"
[ "$version" = "$VERSION" ] || fail "the uninstall entry has version $version"
[ "$publisher" = "The 3D Zindle Clock developers" ] || fail "the uninstall entry names the publisher '$publisher'"
icon=$(our_products | cut -d'|' -f2)
[ -n "$icon" ] || fail "the product has no icon: $(our_products)"
[ -s "$(winepath -u "$icon")" ] || fail "the product's icon $icon is missing"
note "installed over $older: $key, version $version, publisher $publisher, icon $icon"

# The installed saver, as the screensaver settings start it, with a font beside it as the
# README tells (without one, a message box would be all there is to see).
cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$system32/JOKERMAN.TTF"
wine 'C:\windows\system32\zindleclock.scr' /s >"$E2E_DIR/scr.out" 2>&1 &
scr=$!
E2E_PIDS+=($scr)
for _ in $(seq 120); do screenshot "$E2E_DIR/scr.png"; not_flat "$E2E_DIR/scr.png" && break; sleep 0.5; done
not_flat "$E2E_DIR/scr.png" || fail "the installed .scr /s shows a flat screen"
pixel "$E2E_DIR/scr.png" 5 5 | awk -F, '{ exit !($3 > 150 && $3 > $1 + 40) }' ||
  fail "no sky in the corner of the installed .scr's screen: $(pixel "$E2E_DIR/scr.png" 5 5)"
note "the installed .scr runs /s"
xdotool key Escape
for _ in $(seq 100); do running "$scr" || break; sleep 0.1; done
if running "$scr"; then kill "$scr"; fi
rm "$system32/JOKERMAN.TTF"

# Refused by the launch condition: ERROR_INSTALL_FAILURE (1603), of which Wine keeps the low byte.
status=0
msiexec_run downgrade /i "$(winepath -w "$older_msi")" || status=$?
[ "$status" = 67 ] || fail "msiexec /i of the older package ended with status $status, not 1603's 67"
[ "$(our_entries | cut -d'|' -f2)" = "$VERSION" ] || fail "the refused downgrade changed the entry: $(our_entries)"
note "the older package is refused"

msiexec_run uninstall /x "$(winepath -w "$MSI")" || fail "msiexec /x failed"
[ ! -e "$system32/zindleclock.scr" ] || fail "zindleclock.scr is left in the system folder"
[ -z "$(our_entries)" ] || fail "the uninstall entry is left: $(our_entries)"
[ -z "$(our_products)" ] || fail "the product is left registered: $(our_products)"
[ ! -e "$(winepath -u "$icon")" ] || fail "the product's icon $icon is left"
left=$(wine reg query 'HKLM\Software' /s 2>/dev/null | tr -d '\r' | grep -i 'zindle' || true)
[ -z "$left" ] || fail "registry entries of ours are left: $left"
note "msiexec /x left nothing"
