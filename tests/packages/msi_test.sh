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
  echo "msiexec $*: status $status, $(tr -d '\r' <"$log" 2>/dev/null | iconv -f UTF-16LE -t UTF-8 2>/dev/null |
    grep -o 'Product: .*\|Installation success or error status: [0-9]*' | tail -n 2 | tr '\n' ' ')"
  return $status
}
system32=$WINEPREFIX/drive_c/windows/system32
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# The uninstall entries named after us, as "KEY|DisplayVersion|Publisher|DisplayIcon".
our_entries() {
  wine reg query "$uninstall" /s 2>/dev/null | tr -d '\r' | awk '
    /^HKEY/ { if (ours) print key "|" version "|" publisher "|" icon; key = $0; ours = 0; version = publisher = icon = "" }
    $1 == "DisplayName" && /3D Zindle Clock 2/ { ours = 1 }
    $1 == "DisplayVersion" { version = $3 }
    $1 == "Publisher" { $1 = $2 = ""; sub(/^ +/, ""); publisher = $0 }
    $1 == "DisplayIcon" { $1 = $2 = ""; sub(/^ +/, ""); icon = $0 }
    END { if (ours) print key "|" version "|" publisher "|" icon }'
}

msiexec_run older /i "$(winepath -w "$older_msi")" || fail "the older package did not install"
[ "$(our_entries | cut -d'|' -f2)" = "$older" ] || fail "no uninstall entry of version $older: $(our_entries)"
msiexec_run install /i "$(winepath -w "$MSI")" || fail "msiexec /i failed"
[ -f "$system32/zindleclock.scr" ] || fail "no zindleclock.scr in the system folder"
cmp -s "$system32/zindleclock.scr" <(unzip -p "$ZIP" zindleclock.scr) || fail "the installed .scr is not the released one"
entries=$(our_entries)
[ "$(wc -l <<<"$entries")" = 1 ] || fail "the older version was not replaced: $entries"
IFS='|' read -r key version publisher icon <<<"$entries"
[ "$version" = "$VERSION" ] || fail "the uninstall entry has version $version"
[ -n "$publisher" ] || fail "the uninstall entry names no publisher"
[ -n "$icon" ] || fail "the uninstall entry has no icon"
note "installed over $older: $key, version $version, publisher $publisher, icon $icon"

# The installed saver, as the screensaver settings start it.
cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$E2E_DIR/JOKERMAN.TTF"
wine 'C:\windows\system32\zindleclock.scr' /s >"$E2E_DIR/scr.out" 2>&1 &
scr=$!
E2E_PIDS+=($scr)
for _ in $(seq 120); do screenshot "$E2E_DIR/scr.png"; not_flat "$E2E_DIR/scr.png" && break; sleep 0.5; done
not_flat "$E2E_DIR/scr.png" || fail "the installed .scr /s shows a flat screen"
note "the installed .scr runs /s"
xdotool key Escape
for _ in $(seq 100); do running "$scr" || break; sleep 0.1; done
running "$scr" && kill "$scr"

msiexec_run downgrade /i "$(winepath -w "$older_msi")" && fail "the older package installed over ours"
[ "$(our_entries | cut -d'|' -f2)" = "$VERSION" ] || fail "the refused downgrade changed the entry: $(our_entries)"
note "the older package is refused"

msiexec_run uninstall /x "$(winepath -w "$MSI")" || fail "msiexec /x failed"
[ ! -e "$system32/zindleclock.scr" ] || fail "zindleclock.scr is left in the system folder"
[ -z "$(our_entries)" ] || fail "the uninstall entry is left: $(our_entries)"
left=$(wine reg query 'HKLM\Software' /s 2>/dev/null | tr -d '\r' | grep -i 'zindle' || true)
[ -z "$left" ] || fail "registry entries of ours are left: $left"
note "msiexec /x left nothing"
