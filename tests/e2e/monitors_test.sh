#!/usr/bin/env bash
# /s on an X server with several monitors (the real server on dummy screens: Xvfb can't place
# monitors side by side): the window covers them all and each monitor shows a whole clock of its
# own (sky across it, the hands' axle at its centre); a key ends it. Layouts: two sizes side by
# side (also under a window manager), a monitor left of and above the primary, a portrait one, and
# two mirrored monitors.
source "$(dirname "$0")/lib.sh"
command -v Xorg >/dev/null && [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] ||
  { echo "SKIP: the X server with the dummy driver is not installed"; exit 77; }
# The server takes a configuration file of ours only from root.
[ "$(id -u)" = 0 ] || { echo "SKIP: the X server with a test configuration needs root"; exit 77; }

use_clock_with_display_font

layouts=(
  "two sizes side by side|1280x720+0+0 800x600+1280+0"
  "under a window manager|1280x720+0+0 800x600+1280+0|wm"
  "left of the primary and lower|1024x768+800+0 800x600+0+100"
  "above the primary|1024x768+0+600 800x600+0+0"
  "a portrait monitor|1024x768+0+0 600x800+1024+0"
  "mirrored|1024x768+0+0 1024x768+0+0"
)
for row in "${layouts[@]}"; do
  IFS='|' read -r name layout wm <<<"$row"
  e2e_start_monitors $layout
  if [ -n "$wm" ]; then
    # A manager makes full screen one monitor: the saver's window is one it doesn't manage.
    openbox --sm-disable --startup "touch $E2E_DIR/wm-ready" >"$E2E_DIR/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    poll 10 test -e "$E2E_DIR/wm-ready" || fail "openbox did not start: $(cat "$E2E_DIR/openbox.log")"
    rm -f "$E2E_DIR/wm-ready"
  fi
  start_clock /s
  win=$(wait_window "3D Zindle Clock 2")
  why=
  poll 30 every_monitor_shows_a_clock || {
    cp "$E2E_DIR/screen.png" "$E2E_DIR/failed.png"
    fail "$name: $why (monitors $(monitors | tr '\n' ' '))"
  }
  xdotool key x
  wait_exit "$CLOCK_PID" 10 || fail "$name: a key did not end it"
  note "$name: a whole clock on every monitor ($(monitors | sort -u | tr '\n' ' '))"
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  E2E_PIDS=()
done
