#!/usr/bin/env bash
# /p WINDOW-ID puts the preview picture inside that window, and coexists with a running saver;
# handles that name no window give a clear message and no crash.
source "$(dirname "$0")/lib.sh"
e2e_start

# A host window, as a screensaver chooser's preview would be.
xev -geometry 320x240+40+40 >/dev/null 2>&1 &
E2E_PIDS+=($!)
host=$(wait_window "Event Tester")

start_clock /p "$((host))"
preview=$CLOCK_PID
# Our window becomes a child of the host, sized to it (xev's own child is 50x50).
inside_host() { xwininfo -children -id "$host" | grep -q "320x240+0+0"; }
poll 5 inside_host || fail "the preview did not go inside the host window"
# The picture sits in the host's top-left corner: a dark, golden still, not the host's white.
picture_in_corner() {
  screenshot "$E2E_DIR/preview.png"
  inside=$(brightness "$E2E_DIR/preview.png" "150x110+41+41")
  awk -v b="$inside" 'BEGIN { exit !(b < 0.4) }'
}
poll 10 picture_in_corner || fail "no preview picture in the host's corner (brightness $inside)"
note "the picture shows inside window $host"

# A running saver does not stop a preview, nor the preview the saver.
clock_windows() { { xdotool search --onlyvisible --name '^3D Zindle Clock 2$' || true; } | wc -l; }
before=$(clock_windows)
start_clock /s
saver=$CLOCK_PID
# Up once a window of its own shows (without a display font, the font message).
saver_shows() { (($(clock_windows) > before)); }
poll 10 saver_shows || fail "the saver did not start beside the preview: $(cat "$E2E_DIR/clock.err")"
running "$saver" || fail "the saver did not start beside the preview"
running "$preview" || fail "the preview ended when the saver started"
kill "$saver"
note "a preview and a saver coexist"

# Handles that are not windows: one line on standard error and status 0, no window, no crash.
for handle in 12345 abc 0 99999999999999999999; do
  "$CLOCK" /p "$handle" >"$E2E_DIR/bad.out" 2>"$E2E_DIR/bad.err" &
  pid=$!
  E2E_PIDS+=($pid)
  wait_exit "$pid" 10 || fail "/p $handle still runs: $(xwininfo -root -children)"
  [ "$EXIT_STATUS" -eq 0 ] || fail "/p $handle: status $EXIT_STATUS: $(cat "$E2E_DIR/bad.err")"
  number=0  # what a handle that is no number reads as
  [ "$handle" = 12345 ] && number=12345
  [ "$(grep -v '^zindleclock: Font not install!!!$' "$E2E_DIR/bad.err")" = \
    "zindleclock: preview window $number not found; nothing to show" ] ||
    fail "/p $handle said: $(cat "$E2E_DIR/bad.err")"
done
note "bad handles end the preview with one line and status 0"
