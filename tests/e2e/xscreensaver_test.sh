#!/usr/bin/env bash
# The real XScreenSaver daemon runs the clock as its only saver, set up as README.md says (its
# ~/.xscreensaver lines are taken from there): on activation our process runs with the daemon's
# window and draws the clock into it; deactivation ends it, with no X error and no process left
# behind (the daemon does not log its savers' exit status: hack_mode_test.sh checks that SIGTERM,
# the daemon's way to stop a saver, ends the clock with status 0). The daemon refuses to run
# savers as root, so it runs as "nobody", with a home of its own and a copy of the program that
# user can run, found on its PATH as the installed one is.
source "$(dirname "$0")/lib.sh"
if ! command -v xscreensaver >/dev/null || ! command -v xscreensaver-command >/dev/null; then
  echo "SKIP: xscreensaver is not installed (tools/install-deps.sh)" >&2
  exit 77
fi
id nobody >/dev/null 2>&1 || fail "no user 'nobody' to run the daemon as"

# The README's lines for a new ~/.xscreensaver, from "mode:" to the programs line, unindented.
README="$(dirname "$0")/../../README.md"
readme_lines=$(awk '/^## As an XScreenSaver saver/ { section = 1; next } /^## / { section = 0 }
  section && /^ +mode:/ { block = 1 } block { print } block && /\\n\\?$/ { exit }' "$README")
indent=$(sed -n '1s/^\( *\).*/\1/p' <<<"$readme_lines")
readme_lines=$(sed "s/^$indent//" <<<"$readme_lines")
grep -q '^programs:' <<<"$readme_lines" && grep -q 'zindleclock' <<<"$readme_lines" ||
  fail "no ~/.xscreensaver lines with a programs line for zindleclock in README.md: '$readme_lines'"
e2e_start

SAVER_DIR=$(mktemp -d /tmp/zc-xscreensaver-XXXXXX)
trap 'e2e_cleanup; rm -rf "$SAVER_DIR"' EXIT
chmod 755 "$SAVER_DIR"
mkdir "$SAVER_DIR/bin" "$SAVER_DIR/home"
cp "$CLOCK" "$SAVER_DIR/bin/zindleclock"
chmod 755 "$SAVER_DIR/bin" "$SAVER_DIR/bin/zindleclock"
# Quick, unlocked activation for the test, then the README's lines.
{
  printf '%s\n' "lock: False" "splash: False" "fade: False" "unfade: False" "timeout: 0:30:00"
  echo "$readme_lines"
} >"$SAVER_DIR/home/.xscreensaver"
chown -R nobody:nogroup "$SAVER_DIR/home"
nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups
  env -i HOME="$SAVER_DIR/home" DISPLAY="$DISPLAY" PATH="$SAVER_DIR/bin:/usr/bin:/bin")
as_nobody() { "${nobody[@]}" "$@"; }
# Our copy's processes (not a zindleclock installed or run elsewhere), by the program they run:
# its path is this run's own, also if something removed the file meanwhile ("... (deleted)").
clock_pids() {
  local pid exe
  for pid in $(pgrep -u nobody -x zindleclock || true); do
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null || true)
    [ "${exe% (deleted)}" = "$SAVER_DIR/bin/zindleclock" ] && echo "$pid"
  done
  return 0
}

daemon_log() { sed 's/^/daemon: /' "$E2E_DIR/daemon.log" >&2; }
daemon_fail() { daemon_log; fail "$@"; }

# The daemon's output from its first moment on, shown with any failure (also when it ends at once).
# Not through the function: $! is then the daemon itself, which cleanup stops.
"${nobody[@]}" xscreensaver -no-splash -verbose >"$E2E_DIR/daemon.log" 2>&1 &
daemon=$!
E2E_PIDS+=($daemon)
for i in $(seq 300); do
  as_nobody xscreensaver-command -version >/dev/null 2>&1 && break
  running "$daemon" || break
  sleep 0.1
done
if ! as_nobody xscreensaver-command -version >/dev/null 2>&1; then
  daemon_log
  if running "$daemon"; then
    why="did not answer in 30 s"
    ps -o pid,stat,wchan:24,etime,args -u nobody | sed 's/^/daemon: /' >&2 || true  # where it waits
  else
    why="ended at start-up"
  fi
  fail "the XScreenSaver daemon $why"
fi

as_nobody xscreensaver-command -activate >/dev/null || daemon_fail "the daemon refused to activate"
for i in $(seq 100); do [ -n "$(clock_pids)" ] && break; sleep 0.1; done
pid=$(clock_pids)
if [ -z "$pid" ]; then
  for p in $(pgrep -u nobody); do  # what runs instead, and from where
    echo "nobody's process $p: $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null) [$(readlink "/proc/$p/exe" 2>&1)]" >&2
  done
  daemon_fail "the daemon started no clock"
fi
window=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
[ -n "$window" ] || daemon_fail "the clock runs without the daemon's window"
grep -q "on window $window" "$E2E_DIR/daemon.log" || daemon_fail "not the daemon's window $window"
# Our window inside the daemon's, drawing: a sky, and a picture that moves.
for i in $(seq 100); do
  xwininfo -children -id "$window" 2>/dev/null | grep -q "child" && break
  sleep 0.1
done
# The first frame may take long on a busy machine (a new home: no shader cache yet): up to 90 s
# for a picture that is not flat, with the sky at the top right.
flat() { awk -v s="$std" 'BEGIN { exit !(s <= 0.02) }'; }
sky() { ((b > r + 40 && b > 150)); }
for i in $(seq 180); do
  screenshot "$E2E_DIR/daemon1.png"
  std=$(/usr/bin/convert "$E2E_DIR/daemon1.png" -colorspace Gray -format "%[fx:standard_deviation]" info:)
  IFS=, read -r r g b <<<"$(pixel "$E2E_DIR/daemon1.png" 1000 20)"
  ! flat && sky && break
  sleep 0.5
done
! flat || daemon_fail "a flat screen under the daemon (deviation $std)"
sky || daemon_fail "no sky on the daemon's screen: $r,$g,$b"
# A picture that moves: a later screen differs from that one.
moved() { awk -v n="${changed%% *}" 'BEGIN { exit !(n + 0 > 200) }'; }
for i in $(seq 100); do
  screenshot "$E2E_DIR/daemon2.png"
  changed=$(/usr/bin/compare -metric AE -fuzz 5% "$E2E_DIR/daemon1.png" "$E2E_DIR/daemon2.png" null: 2>&1 || true)
  moved && break
  sleep 0.1
done
moved || daemon_fail "the clock does not move under the daemon ($changed pixels changed)"
note "the daemon runs the clock in its window $window"

as_nobody xscreensaver-command -deactivate >/dev/null
for i in $(seq 100); do [ -z "$(clock_pids)" ] && break; sleep 0.1; done
[ -z "$(clock_pids)" ] || daemon_fail "the clock still runs after deactivation"
grep -Eq "X Error|X error|Bad[A-Z][a-z]+ \(" "$E2E_DIR/daemon.log" && daemon_fail "an X error"
grep -Eq "zindleclock.*(signal|crashed|exited with status [1-9])" "$E2E_DIR/daemon.log" &&
  daemon_fail "the clock did not end cleanly"
note "deactivation ends it cleanly and leaves no process"
