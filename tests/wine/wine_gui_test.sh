#!/usr/bin/env bash
# Windows programs with windows, under Wine on Xvfb: the stand-in for the screensaver chooser
# prints its window's handle, shows a window of the client size asked for and reports the child
# windows another process puts into it; OpenGL draws into
# a top-level window, and offscreen into a framebuffer object that glReadPixels reads back (the
# way the snapshot and the benchmark render).
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/../../tools/wine-env.sh"
RUN=$(cd "$(dirname "$0")/../../tools" && pwd)/wine-run.sh
e2e_start

# Waits until a file has a first line; prints it.
first_line() {
  poll 30 test -s "$1" || fail "nothing came in $1"
  head -n1 "$1"
}

# Whether two colours "r,g,b" agree within 2 in every channel.
near() {
  local first second i difference
  IFS=, read -ra first <<<"$1"
  IFS=, read -ra second <<<"$2"
  for i in 0 1 2; do
    difference=$((first[i] - second[i]))
    ((difference >= -2 && difference <= 2)) || return 1
  done
}

note "the preview host"
"$RUN" "$ZC_BINARY_DIR/tests/preview_host.exe" 200x150 >"$E2E_DIR/host.out" 2>"$E2E_DIR/host.err" &
host=$!
E2E_PIDS+=($host)
handle=$(first_line "$E2E_DIR/host.out")
[[ $handle =~ ^[1-9][0-9]*$ ]] || fail "the host printed '$handle', not a window handle in decimal"
read -r _ _ width height <<<"$(geometry "$(wait_window "Preview host")")"
[ "$width x $height" = "200 x 150" ] || fail "the host's window is $width x $height, not 200 x 150"

note "the preview host reports a child window of another process"
"$RUN" "$ZC_BINARY_DIR/tools/wgl_probe.exe" gdi-child foreign "$handle" 3 >"$E2E_DIR/child.out" 2>&1 ||
  fail "no child window: $(cat "$E2E_DIR/child.out")"
child=$(tr -d '\r' <"$E2E_DIR/child.out" | sed -n 's/^child: //p')
# The probe's child leaves a margin of 20 on each side; it goes with its process.
poll 10 grep -q "^children: none$" "$E2E_DIR/host.out" || true
reports=$(tail -n +2 "$E2E_DIR/host.out")
[ "$reports" = "children: $child 160x110 visible
children: none" ] || fail "the host reported: $reports"

kill "$host"  # out of the way of the next window

note "OpenGL in a top-level window"
"$RUN" "$ZC_BINARY_DIR/tools/wgl_probe.exe" top 60 >"$E2E_DIR/top.out" 2>&1 &
E2E_PIDS+=($!)
read -r x y width height <<<"$(geometry "$(wait_window "WGL top")")"
# The probe clears to (0.2, 0.4, 0.8) and draws a grey sphere in the middle.
drawn() {
  screenshot "$E2E_DIR/top.png"
  corner=$(pixel "$E2E_DIR/top.png" $((x + 4)) $((y + 4)))
  middle=$(pixel "$E2E_DIR/top.png" $((x + width / 2)) $((y + height / 2)))
  near "$corner" 51,102,204 && near "$middle" 153,153,153
}
poll 10 drawn || fail "not the GL clear colour in the window's corner ($corner) and a grey sphere in the middle ($middle)"

note "OpenGL offscreen"
"$RUN" "$ZC_BINARY_DIR/tools/wgl_probe.exe" offscreen "$E2E_DIR/offscreen.ppm" >"$E2E_DIR/offscreen.out" 2>&1 ||
  fail "offscreen rendering failed: $(cat "$E2E_DIR/offscreen.out")"
near "$(pixel "$E2E_DIR/offscreen.ppm" 2 2)" 51,102,204 || fail "no clear colour in the offscreen picture's corner"
near "$(pixel "$E2E_DIR/offscreen.ppm" 160 120)" 153,153,153 || fail "no grey sphere in the offscreen picture's middle"
echo "PASS"
