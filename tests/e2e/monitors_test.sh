#!/usr/bin/env bash
# /s on an X server with several monitors (the real server on dummy screens: Xvfb can't place
# monitors side by side): the window covers them all and each monitor shows a whole clock of its
# own (sky across it, the hands' axle at its centre); a key ends it. Layouts: two sizes side by
# side (also under a window manager), a monitor left of and above the primary, a portrait one, and
# two mirrored monitors. Then, on one screen whose RandR outputs change while the clock runs,
# the promise that a monitor plugged in or out is covered or left within a second.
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

# Whether a monitor WxH+X+Y is drawn over: no black at its corners.
covered() {
  local w h x y point
  IFS='x+' read -r w h x y <<<"$1"
  for point in "$((x + 3)) $((y + 3))" "$((x + w - 4)) $((y + 3))" "$((x + 3)) $((y + h - 4))" \
               "$((x + w - 4)) $((y + h - 4))"; do
    pixel "$E2E_DIR/screen.png" $point | awk -F, '{ exit !($1 > 40 || $2 > 40 || $3 > 40) }' ||
      { why="black at $point on $1"; return 1; }
  done
}

now_ms() { date +%s%3N; }

# Leaves in $E2E_DIR/screen.png the screen as it was $1 ms after the time $2 (ms): the last of
# readings made over and over till then; $taken_after tells how long after $2 it was read.
screen_after() {
  local read_at
  read_at=$("$ZC_BINARY_DIR/tests/screen_grab" "$E2E_DIR/screen.ppm" $(($2 + $1))) || fail "the screen could not be read"
  taken_after=$((read_at - $2))
  /usr/bin/convert "$E2E_DIR/screen.ppm" "$E2E_DIR/screen.png"
}

# The outputs change under the running clock, and within a second every place where a whole
# clock belongs shows one and every monitor is drawn over. Mirrored monitors of two sizes show one
# clock in the part both show; where monitors overlap the primary wins, and the second shows its
# clock in what is left of it. Without multisampling: what is measured is how soon the saver
# follows, not how fast the GL draws. The clock starts afresh where a row gives a layout (two
# changes a run: the dusk comes some 16 s after the start).
# name | the layout the clock starts on, or none: it runs on | the change | where whole clocks belong after it
changes=(
  "a monitor turned off|DUMMY0:1280x720+0+0 DUMMY1:1024x768+1280+0|DUMMY1:off|1280x720+0+0"
  "a monitor turned on again||DUMMY1:1024x768+1280+0|1280x720+0+0 1024x768+1280+0"
  "mirrored, two sizes|DUMMY0:1280x720+0+0 DUMMY1:off|DUMMY1:1024x768+0+0|1024x720+0+0"
  "the second half over the first||DUMMY1:1280x720+640+0|1280x720+0+0 640x720+1280+0"
)
# The screen read in one request: import alone can take a second to start on a busy machine.
screenshot() { "$ZC_BINARY_DIR/tests/screen_grab" "$E2E_DIR/grab.ppm" >/dev/null && /usr/bin/convert "$E2E_DIR/grab.ppm" "$1"; }
end_clock() {
  xdotool key x
  wait_exit "$CLOCK_PID" 10 || fail "$1: a key did not end it"
}
e2e_start_randr
CLOCK_PID=
SKY_BLUE_MIN=90  # the start, the changes and the looks after them may take until dusk on a busy machine
for row in "${changes[@]}"; do
  IFS='|' read -r name before change clocks <<<"$row"
  if [ -n "$before" ]; then
    [ -z "${CLOCK_PID:-}" ] || end_clock "$name"
    # shellcheck disable=SC2086
    randr_layout $before
    start_clock /s --samples 0
    wait_window "3D Zindle Clock 2" >/dev/null
    why=
    poll 30 every_monitor_shows_a_clock || fail "$name: before the change: $why (monitors $(monitors | tr '\n' ' '))"
  fi
  # shellcheck disable=SC2086
  randr_layout $change
  screen_after 1000 "$(now_ms)"
  for place in $clocks; do
    whole_clock_on "$place" || { cp "$E2E_DIR/screen.png" "$E2E_DIR/failed.png"; fail "$name: $why, ${taken_after} ms after the change"; }
  done
  for monitor in $(monitors | sort -u); do
    covered "$monitor" || { cp "$E2E_DIR/screen.png" "$E2E_DIR/failed.png"; fail "$name: $why, ${taken_after} ms after the change"; }
  done
  note "$name: whole clocks at $clocks on the screen as it was ${taken_after} ms after the change"
done
end_clock "the last row"
