#!/usr/bin/env bash
# /s on an X server with several monitors (the real server on dummy screens: Xvfb can't place
# monitors side by side): the window covers them all and each monitor shows a whole clock of its
# own (sky across it, the hands' axle at its centre); a key ends it. Layouts: two sizes side by
# side, a monitor left of and above the primary's top, a portrait one, and two mirrored monitors.
source "$(dirname "$0")/lib.sh"
command -v Xorg >/dev/null && [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] ||
  { echo "SKIP: the X server with the dummy driver is not installed"; exit 77; }

use_clock_with_display_font

# Whether the screenshot shows a whole clock on the monitor WxH+X+Y: sky at its top corners and
# at the middle of its sides, and the hands (gold, or dark where they turn from the light) within
# 3 % of its size around its centre, where one picture stretched over several monitors would show
# only sky. Sets $why when it doesn't. The day passes in seconds: the check must hold early on.
whole_clock_on() {
  local w h x y cx cy r hands point
  IFS='x+' read -r w h x y <<<"$1"
  # Below the middle the sky pales towards the horizon.
  for point in "$((x + 3)) $((y + 3))" "$((x + w - 4)) $((y + 3))" "$((x + 3)) $((y + h / 2))" \
               "$((x + w - 4)) $((y + h / 2))"; do
    pixel "$E2E_DIR/screen.png" $point | awk -F, '{ exit !($3 > 150 && $3 > $1 + 40) }' ||
      { why="no sky at $point on $1: $(pixel "$E2E_DIR/screen.png" $point)"; return 1; }
  done
  cx=$((x + w / 2)) cy=$((y + h / 2)) r=$((w * 3 / 100))
  hands=$(/usr/bin/convert "$E2E_DIR/screen.png" -crop "$((2 * r))x$((2 * r))+$((cx - r))+$((cy - r))" +repage \
    -fx "(b > 150/255 && b > r + 40/255) ? 0 : 1" -format "%[fx:mean*w*h]" info:)
  awk -v n="$hands" 'BEGIN { exit !(n >= 20) }' || { why="no axle near the centre of $1 (only sky)"; return 1; }
}

every_monitor_shows_a_clock() {
  local monitor
  screenshot "$E2E_DIR/screen.png"
  for monitor in $(monitors | sort -u); do whole_clock_on "$monitor" || return 1; done
}

layouts=(
  "two sizes side by side|1280x720+0+0 800x600+1280+0"
  "left of the primary and lower|1024x768+800+0 800x600+0+100"
  "above the primary|800x600+0+0 1024x768+0+600"
  "a portrait monitor|1024x768+0+0 600x800+1024+0"
  "mirrored|1024x768+0+0 1024x768+0+0"
)
for row in "${layouts[@]}"; do
  name=${row%%|*}
  e2e_start_monitors ${row#*|}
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
