#!/usr/bin/env bash
# What hack mode options change, seen in the picture: -fps the rate in the lower-left corner,
# -root the whole screen; and the clock following its window when only one side of it changes.
source "$(dirname "$0")/lib.sh"
e2e_start

# A host window named $1 of geometry $2 (WxH+X+Y); prints its id.
open_host() {
  xev -name "$1" -geometry "$2" >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  wait_window "$1"
}

# Starts one more clock in the background, its output kept apart; sets CLOCK_PID.
start_another() {
  local name=$1
  shift
  "$CLOCK" "$@" >"$E2E_DIR/$name.out" 2>"$E2E_DIR/$name.err" &
  CLOCK_PID=$!
  E2E_PIDS+=($CLOCK_PID)
}

# A child of ours of size WxH in the corner of window $1.
has_child() { xwininfo -children -id "$1" 2>/dev/null | grep -q " $2+0+0"; }

# Counts of pixels in region WxH+X+Y of a screenshot: white (the figures of the rate) and dark
# (the box under them).
count_white() {
  /usr/bin/convert "$1" -crop "$2" +repage -fx "(r>0.95 && g>0.95 && b>0.95) ? 1 : 0" -format "%[fx:int(mean*w*h+0.5)]" info:
}
count_dark() {
  /usr/bin/convert "$1" -crop "$2" +repage -fx "(max(r,max(g,b))<0.45) ? 1 : 0" -format "%[fx:int(mean*w*h+0.5)]" info:
}
is_sky() { pixel "$1" "$2" "$3" | awk -F, '{ exit !($3 > 150 && $3 > $1 + 40) }'; }
# Whether window $1 shows the sky in its top-right corner: the clock has drawn into it.
sky_in_corner() {
  local x y w h
  read -r x y w h < <(geometry "$1")
  screenshot "$E2E_DIR/corner.png"
  is_sky "$E2E_DIR/corner.png" $((x + w - 10)) $((y + 10))
}

left=$(open_host left 400x300+0+0)
right=$(open_host right 400x300+500+0)

# ---- -fps: the rate in the lower-left corner ----
# A cell of one pixel below 360 rows: "FPS: 12.3" is 63 x 15 pixels, white figures on a dark box.
start_another fps -window-id "$left" -fps
fps=$CLOCK_PID
start_another nofps -window-id "$right"
nofps=$CLOCK_PID
poll 10 has_child "$left" 400x300 && poll 10 has_child "$right" 400x300 || fail "the clocks did not go into their windows"
fps_shows() {
  screenshot "$E2E_DIR/fps.png"
  WHITE=$(count_white "$E2E_DIR/fps.png" 63x15+0+285) DARK=$(count_dark "$E2E_DIR/fps.png" 63x15+0+285)
  PLAIN_WHITE=$(count_white "$E2E_DIR/fps.png" 63x15+500+285) PLAIN_DARK=$(count_dark "$E2E_DIR/fps.png" 63x15+500+285)
  # Figures of 5 x 7 cells: "FPS:" alone lights 40 of them.
  ((WHITE >= 40 && DARK >= 945 / 2 && PLAIN_WHITE < 40))
}
poll 20 fps_shows ||
  fail "no rate in the corner with -fps ($WHITE white and $DARK dark pixels; without -fps $PLAIN_WHITE white, $PLAIN_DARK dark)"
note "-fps: $WHITE white figures on $DARK dark pixels in the corner; none without it"
kill "$fps" "$nofps"
wait "$fps" "$nofps" 2>/dev/null || true

# ---- -samples: smooth edges on screen ----
# Where gold or black meets the sky a pixel that mixes them is pale and greyish: bright, with
# little saturation. The sky and the gold are saturated and the shadows dark, so hard edges give
# next to none. Both clocks run at the same time and show much the same picture.
count_mixed() {
  /usr/bin/convert "$1" -crop "$2" +repage \
    -fx "(max(r,max(g,b)) > 0.45 && (max(r,max(g,b)) - min(r,min(g,b))) < 0.3 * max(r,max(g,b))) ? 1 : 0" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
start_another hard -window-id "$left" -samples 0 -delay 100000
hard=$CLOCK_PID
start_another smooth -window-id "$right" -samples 4 -delay 100000
smooth=$CLOCK_PID
poll 10 has_child "$left" 400x300 && poll 10 has_child "$right" 400x300 || fail "the clocks did not go into their windows"
edges_smooth() {
  screenshot "$E2E_DIR/samples.png"
  HARD=$(count_mixed "$E2E_DIR/samples.png" 400x300+0+0) SMOOTH=$(count_mixed "$E2E_DIR/samples.png" 400x300+500+0)
  ((SMOOTH > 2 * HARD + 50))
}
poll 20 edges_smooth || fail "-samples 4 draws no smoother edges than -samples 0 ($SMOOTH mixed pixels against $HARD)"
note "-samples: $SMOOTH mixed pixels at the edges with 4 samples, $HARD with none"
kill "$hard" "$smooth"
wait "$hard" "$smooth" 2>/dev/null || true

# ---- One side of the window changes ----
start_another fast -window-id "$left" -delay 0
fast=$CLOCK_PID
poll 10 has_child "$left" 400x300 || fail "the clock did not go into its window"
await_frames "$left" 3 || fail "-delay 0: the picture does not move"
while read -r size what; do
  xdotool windowsize "$left" "${size%x*}" "${size#*x}"
  poll 10 has_child "$left" "$size" || fail "$what: the clock does not follow its window to $size: $(xwininfo -children -id "$left")"
  poll 10 sky_in_corner "$left" || fail "$what: no sky in the window's top-right corner at $size"
  note "$what: the clock follows its window to $size"
done <<'SIZES'
480x300 the width alone
480x360 the height alone
400x360 the width alone, smaller
400x300 the height alone, smaller
SIZES
kill "$fast"
wait "$fast" 2>/dev/null || true

# ---- -root: the whole screen ----
screen=$(xdpyinfo | awk '/dimensions:/{print $2}')
xdotool windowunmap "$left" windowunmap "$right"
start_another root -root
root=$CLOCK_PID
has_screen_child() { xwininfo -root -children | grep -q " $screen+0+0"; }
poll 10 has_screen_child || fail "-root: no window of ours covers the screen: $(xwininfo -root -children)"
sky_on_screen() {
  screenshot "$E2E_DIR/root.png"
  is_sky "$E2E_DIR/root.png" 5 5 && is_sky "$E2E_DIR/root.png" $((${screen%x*} - 6)) 5
}
poll 10 sky_on_screen || fail "-root: no sky in the screen's top corners: $(pixel "$E2E_DIR/root.png" 5 5)"
running "$root" || fail "-root ended: $(cat "$E2E_DIR/root.err")"
note "-root: the clock covers the screen"
