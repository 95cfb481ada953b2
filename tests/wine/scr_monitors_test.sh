#!/usr/bin/env bash
# zindleclock.scr /s under Wine on an X server with two monitors of different sizes side by side
# (the real server on dummy screens): Wine reports both, the window covers them and each shows a
# whole clock of its own; a key ends it.
source "$(dirname "$0")/scr_lib.sh"
command -v Xorg >/dev/null && [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] ||
  { echo "SKIP: the X server with the dummy driver is not installed"; exit 77; }
[ "$(id -u)" = 0 ] || { echo "SKIP: the X server with a test configuration needs root"; exit 77; }

e2e_start_monitors 1280x720+0+0 800x600+1280+0
zc_wine_env "$ZC_BINARY_DIR"
zc_wine_stop
zc_wine_ready
# The prefix is the build's: the next scripts get Wine's own display settings back.
monitors_cleanup() {
  local status=$?
  set +e  # a failed test's status must not cut the clean-up short
  wine reg delete 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /f >/dev/null 2>&1 || true
  wine reg delete 'HKCU\Software\Wine\X11 Driver' /v UseXVidMode /f >/dev/null 2>&1 || true
  (exit $status)
  scr_cleanup
}
trap monitors_cleanup EXIT
# Wine's display driver fails on this server's display modes (two dummy screens joined by Xinerama:
# "free(): invalid pointer", then no window at all) unless it leaves RandR and XVidMode alone; it
# reads the monitors from Xinerama then. The server that wrote the settings ends: the program's
# own start reads them.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXVidMode /d N /f >/dev/null 2>&1
zc_wine_stop
mkdir -p "$E2E_DIR/bin"
cp "$ZC_BINARY_DIR/zindleclock.scr" "$SCR_PROGRAM"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$E2E_DIR/bin/JOKERMAN.TTF"

scr_run /s
# Without a window manager Wine names no window: the saver's is the one over both monitors.
covering_window() {
  local id
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    [ "$(geometry "$id")" = "0 0 2080 720" ] && return 0
  done
  return 1
}
poll 20 covering_window || fail "no window covers both monitors"
why=
poll 30 every_monitor_shows_a_clock || {
  cp "$E2E_DIR/screen.png" "$E2E_DIR/failed.png"
  fail "$why (monitors $(monitors | tr '\n' ' '))"
}
note "a whole clock on each of $(monitors | tr '\n' ' ')"
xdotool key x
wait_exit "$SCR_PID" 10 || fail "a key did not end it"
