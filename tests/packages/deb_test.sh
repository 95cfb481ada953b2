#!/usr/bin/env bash
# The Debian package with Debian's own tools: lintian finds no error; MATE's desktop entry is
# valid; as root (CI runs on a machine of its own), dpkg -i installs it, the real XScreenSaver
# daemon, as "nobody" with the README's programs line, runs the installed saver, and dpkg -r
# removes every file it installed.
source "$(dirname "$0")/lib.sh"

lintian --tag-display-limit 0 "$DEB" >"$E2E_DIR/lintian.log" 2>&1 || true
sed 's/^/lintian: /' "$E2E_DIR/lintian.log"
! grep -q '^E: ' "$E2E_DIR/lintian.log" || fail "lintian reports errors"
note "lintian: $(grep -c '^[EW]: ' "$E2E_DIR/lintian.log") errors and warnings"

mkdir "$E2E_DIR/deb"
dpkg-deb -x "$DEB" "$E2E_DIR/deb"
mate_entry=$E2E_DIR/deb/usr/share/applications/screensavers/zindleclock.desktop
[ -f "$mate_entry" ] || fail "no desktop entry where MATE's screensaver looks"
desktop-file-validate "$mate_entry" || fail "MATE's desktop entry is not valid"
grep -qx 'Exec=/usr/libexec/xscreensaver/zindleclock -root' "$mate_entry" || fail "MATE's entry does not run the saver: $(cat "$mate_entry")"
note "MATE's desktop entry is valid"

[ "$(id -u)" = 0 ] || skip "not root: dpkg -i and the daemon need a machine of their own"
! dpkg-query -W zindleclock >/dev/null 2>&1 || skip "a zindleclock package is installed already; not replacing it"
command -v xscreensaver >/dev/null || fail "xscreensaver is not installed (tools/install-deps.sh)"
installed=0
remove_package() { if ((installed)); then dpkg -r zindleclock >/dev/null 2>&1 || true; fi; }
trap 'remove_package; e2e_cleanup' EXIT
dpkg -i "$DEB" >"$E2E_DIR/dpkg-i.log" 2>&1 || fail "dpkg -i failed: $(cat "$E2E_DIR/dpkg-i.log")"
installed=1
sed 's/^/dpkg -i: /' "$E2E_DIR/dpkg-i.log"
files=$(dpkg -L zindleclock | while read -r path; do [ -d "$path" ] || echo "$path"; done)
grep -qx /usr/libexec/xscreensaver/zindleclock <<<"$files" || fail "the saver is not in XScreenSaver's folder: $files"
grep -qx /usr/share/xscreensaver/config/zindleclock.xml <<<"$files" || fail "no settings description for the daemon"

# The README's line, as the user copies it into the daemon's list.
line=$(sed -n 's/^    \(GL: .*zindleclock -root\)$/\1/p' "$ZC_SOURCE_DIR/README.md" | head -n1)
[ -n "$line" ] || fail "the README gives no programs line"
e2e_start
home=$(mktemp -d /tmp/zc-deb-home-XXXXXX)
# The savers of this test's daemon: those with its home (a saver may outlive a killed daemon).
our_savers() {
  local pid
  for pid in $(pgrep -u nobody -f '^(/usr/libexec/xscreensaver/)?zindleclock' || true); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "HOME=$home" && echo "$pid"
  done
  return 0
}
end_savers() { local pid; for pid in $(our_savers); do kill "$pid" 2>/dev/null || true; done; }
trap 'end_savers; remove_package; e2e_cleanup; rm -rf "$home"' EXIT
chmod 755 "$home"
printf 'mode: one\nselected: 0\nlock: False\nsplash: False\nfade: False\nunfade: False\ntimeout: 0:30:00\nprograms: %s \\n\n' \
  "$line" >"$home/.xscreensaver"
chown -R nobody:nogroup "$home"
nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin)
"${nobody[@]}" xscreensaver -no-splash -verbose >"$E2E_DIR/daemon.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 300); do "${nobody[@]}" xscreensaver-command -version >/dev/null 2>&1 && break; sleep 0.1; done
"${nobody[@]}" xscreensaver-command -version >/dev/null 2>&1 ||
  { sed 's/^/daemon: /' "$E2E_DIR/daemon.log"; skip "the XScreenSaver daemon did not answer; the saver was not run"; }
"${nobody[@]}" xscreensaver-command -activate >/dev/null || fail "the daemon refused to activate"
saver=
for _ in $(seq 100); do saver=$(our_savers | head -n1); [ -n "$saver" ] && break; sleep 0.1; done
[ -n "$saver" ] || { sed 's/^/daemon: /' "$E2E_DIR/daemon.log"; fail "the daemon started no installed saver"; }
[ "$(readlink "/proc/$saver/exe")" = /usr/libexec/xscreensaver/zindleclock ] ||
  fail "the daemon runs $(readlink "/proc/$saver/exe"), not the installed saver"
tr '\0' ' ' <"/proc/$saver/cmdline" | grep -Eq -- '-{1,2}root' || fail "the saver runs without -root: $(tr '\0' ' ' <"/proc/$saver/cmdline")"
for _ in $(seq 60); do screenshot "$E2E_DIR/daemon.png"; not_flat "$E2E_DIR/daemon.png" && break; sleep 0.5; done
not_flat "$E2E_DIR/daemon.png" || fail "a flat screen under the daemon"
note "the daemon runs the installed saver (pid $saver)"
"${nobody[@]}" xscreensaver-command -exit >/dev/null 2>&1 || true
for _ in $(seq 100); do [ -z "$(our_savers)" ] && break; sleep 0.1; done
end_savers

dpkg -r zindleclock >"$E2E_DIR/dpkg-r.log" 2>&1 || fail "dpkg -r failed: $(cat "$E2E_DIR/dpkg-r.log")"
installed=0
sed 's/^/dpkg -r: /' "$E2E_DIR/dpkg-r.log"
left=$(while read -r path; do [ -e "$path" ] && echo "$path"; done <<<"$files" || true)
[ -z "$left" ] || fail "dpkg -r left $left"
note "dpkg -r removed all $(wc -l <<<"$files") files"
