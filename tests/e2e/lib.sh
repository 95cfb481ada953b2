# Shared helpers for the end-to-end tests: a private X server (Xvfb), optionally a window
# manager, a private home, and ways to find windows and look at the screen.
# Each test script sources this, calls e2e_start [--wm], and gets cleaned up on exit.
set -euo pipefail

: "${ZC_BINARY_DIR:?ZC_BINARY_DIR must name the build folder}"
CLOCK="$ZC_BINARY_DIR/zindleclock"
E2E_DIR=$(mktemp -d /tmp/zc-e2e-XXXXXX)
export HOME="$E2E_DIR/home" XDG_CONFIG_HOME="$E2E_DIR/home/.config" XDG_RUNTIME_DIR="$E2E_DIR/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
E2E_PIDS=()
REGISTRY="$XDG_CONFIG_HOME/zindleclock/registry.reg"

e2e_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ -n "${E2E_KEEP:-}" ]; then echo "kept $E2E_DIR"; else rm -rf "$E2E_DIR"; fi
}
trap e2e_cleanup EXIT

# Fails the test, with what the clock last wrote to standard error (a sanitizer's report, say).
fail() {
  echo "FAIL: $*" >&2
  if [ -s "$E2E_DIR/clock.err" ]; then sed 's/^/clock stderr: /' "$E2E_DIR/clock.err" >&2; fi
  exit 1
}
note() { echo "-- $*"; }

# Starts Xvfb on a free display (and openbox with --wm); exports DISPLAY.
e2e_start() {
  local size=${E2E_SCREEN:-1024x768x24}
  exec 3> "$E2E_DIR/display"
  # -noreset: by default the server resets when its last client leaves (a short-lived xdotool or
  # xwininfo between two programs' lives), which throws away every window and property on it.
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset >"$E2E_DIR/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  exec 3>&-
  local i
  for i in $(seq 100); do [ -s "$E2E_DIR/display" ] && break; sleep 0.1; done
  [ -s "$E2E_DIR/display" ] || fail "Xvfb did not start: $(cat "$E2E_DIR/xvfb.log")"
  export DISPLAY=":$(head -n1 "$E2E_DIR/display")"
  if [ "${1:-}" = "--wm" ]; then
    # Ready once it runs its start-up command: it announces itself on the root window earlier,
    # and a window mapped in between can stay unmapped for good.
    openbox --sm-disable --startup "touch $E2E_DIR/wm-ready" >"$E2E_DIR/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    for i in $(seq 100); do [ -e "$E2E_DIR/wm-ready" ] && break; sleep 0.1; done
    [ -e "$E2E_DIR/wm-ready" ] || fail "openbox did not start: $(cat "$E2E_DIR/openbox.log")"
  fi
}

# Starts the real X server with the configuration file $1 on a free display; exports DISPLAY.
start_xorg() {
  local i
  exec 3> "$E2E_DIR/display"
  Xorg -displayfd 3 -config "$1" -noreset -nolisten tcp -logfile "$E2E_DIR/xorg.log" >"$E2E_DIR/xorg.out" 2>&1 &
  E2E_PIDS+=($!)
  exec 3>&-
  for i in $(seq 100); do [ -s "$E2E_DIR/display" ] && break; sleep 0.1; done
  [ -s "$E2E_DIR/display" ] || fail "Xorg did not start: $(tail -n 20 "$E2E_DIR/xorg.log" 2>/dev/null)"
  export DISPLAY=":$(head -n1 "$E2E_DIR/display")"
}

# Starts the real X server headless instead, with one dummy monitor per argument "WxH+X+Y" (the
# first is head #0), joined by Xinerama into one screen; exports DISPLAY. Xvfb can't do this: its
# Xinerama stacks every screen at 0,0. Monitors at the same place mirror each other.
e2e_start_monitors() {
  local conf="$E2E_DIR/xorg.conf" i=0 spec size place layout="" width height
  printf 'Section "ServerFlags"\n  Option "Xinerama" "on"\n  Option "AutoAddDevices" "false"\nEndSection\n' >"$conf"
  for spec in "$@"; do
    size=${spec%%+*} place=${spec#*+}
    width=${size%x*} height=${size#*x}
    cat >>"$conf" <<CONF
Section "Device"
  Identifier "Card$i"
  Driver "dummy"
  VideoRam 64000
EndSection
Section "Monitor"
  Identifier "Monitor$i"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  $(cvt "$width" "$height" 60 | sed -n 's/_60.00//; s/^Modeline/Modeline/p')
EndSection
Section "Screen"
  Identifier "Screen$i"
  Device "Card$i"
  Monitor "Monitor$i"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "$size"
    Virtual $width $height
  EndSubSection
EndSection
CONF
    layout+="  Screen $i \"Screen$i\" ${place%+*} ${place#*+}"$'\n'
    i=$((i + 1))
  done
  printf 'Section "ServerLayout"\n  Identifier "Layout"\n%sEndSection\n' "$layout" >>"$conf"
  start_xorg "$conf"
}

# Starts the real X server headless on one dummy screen whose RandR outputs (DUMMY0, DUMMY1, ...)
# can be turned on, off, moved and mirrored while it runs (randr_layout); exports DISPLAY. Only
# DUMMY0 is on at first, at the driver's first mode.
e2e_start_randr() {
  local conf="$E2E_DIR/xorg.conf"
  cat >"$conf" <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
EndSection
Section "Device"
  Identifier "Card0"
  Driver "dummy"
  VideoRam 64000
EndSection
Section "Monitor"
  Identifier "Monitor0"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "Screen0"
  Device "Card0"
  Monitor "Monitor0"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 2560 1600
  EndSubSection
EndSection
CONF
  start_xorg "$conf"
}

# Sets the dummy screen's outputs in one request: each argument "OUTPUT:WxH+X+Y" or "OUTPUT:off".
randr_layout() {
  local spec output place args=()
  for spec in "$@"; do
    output=${spec%%:*} place=${spec#*:}
    if [ "$place" = off ]; then
      args+=(--output "$output" --off)
    else
      # Outputs but the first list no modes of their own: they may take any of the screen's.
      xrandr --addmode "$output" "${place%%+*}" 2>/dev/null || true
      args+=(--output "$output" --mode "${place%%+*}" --pos "$(cut -d+ -f2 <<<"$place")x$(cut -d+ -f3 <<<"$place")")
    fi
  done
  xrandr "${args[@]}" || fail "xrandr ${args[*]} failed"
}

# The monitors as the X server reports them, one "WxH+X+Y" a line.
monitors() { xdpyinfo -ext XINERAMA | awk '/head #/ { split($5, at, ","); print $3 "+" at[1] "+" at[2] }'; }

# Whether $E2E_DIR/screen.png shows a whole clock on the monitor WxH+X+Y: sky at its top corners and
# at the middle of its sides, and the hands (gold, or dark where they turn from the light) within
# 3 % of its size around its centre, where one picture stretched over several monitors would show
# only sky. Sets $why when it doesn't. The day passes in seconds: the check must hold early on
# (sky: blue above $SKY_BLUE_MIN, default 150; 90 takes the dusk in too, some 16 s after the start).
whole_clock_on() {
  local w h x y cx cy r hands point blue=${SKY_BLUE_MIN:-150}
  IFS='x+' read -r w h x y <<<"$1"
  # Below the middle the sky pales towards the horizon.
  for point in "$((x + 3)) $((y + 3))" "$((x + w - 4)) $((y + 3))" "$((x + 3)) $((y + h / 2))" \
               "$((x + w - 4)) $((y + h / 2))"; do
    pixel "$E2E_DIR/screen.png" $point | awk -F, -v blue="$blue" '{ exit !($3 > blue && $3 > $1 + 40) }' ||
      { why="no sky at $point on $1: $(pixel "$E2E_DIR/screen.png" $point)"; return 1; }
  done
  cx=$((x + w / 2)) cy=$((y + h / 2)) r=$((w * 3 / 100))
  hands=$(/usr/bin/convert "$E2E_DIR/screen.png" -crop "$((2 * r))x$((2 * r))+$((cx - r))+$((cy - r))" +repage \
    -fx "(b > $blue/255 && b > r + 40/255) ? 0 : 1" -format "%[fx:mean*w*h]" info:)
  awk -v n="$hands" 'BEGIN { exit !(n >= 20) }' || { why="no axle near the centre of $1 (only sky)"; return 1; }
}

every_monitor_shows_a_clock() {
  local monitor
  screenshot "$E2E_DIR/screen.png"
  for monitor in $(monitors | sort -u); do whole_clock_on "$monitor" || return 1; done
}

# Starts the clock in the background with the given arguments; sets CLOCK_PID.
start_clock() {
  "$CLOCK" "$@" >"$E2E_DIR/clock.out" 2>"$E2E_DIR/clock.err" &
  CLOCK_PID=$!
  E2E_PIDS+=($CLOCK_PID)
}

# Waits for a visible window whose name matches; prints its id.
wait_window() {
  local name=$1 id i
  for i in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "windows on $DISPLAY:" >&2
  xwininfo -root -children >&2 2>&1 || true
  fail "no window named '$name' appeared"
}

# Waits until the process ends (up to $2 seconds, default 10); its exit status in EXIT_STATUS.
wait_exit() {
  local pid=$1 limit=${2:-10} i
  for i in $(seq $((limit * 10))); do
    kill -0 "$pid" 2>/dev/null || { set +e; wait "$pid"; EXIT_STATUS=$?; set -e; return 0; }
    sleep 0.1
  done
  return 1
}

running() { kill -0 "$1" 2>/dev/null; }

# Saves the whole screen as PNG.
screenshot() { import -window root "$1"; }

# The colour of one pixel of a PNG as "r,g,b" (0..255).
pixel() {
  /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Mean brightness (0..1) of a region WxH+X+Y of a PNG.
brightness() { /usr/bin/convert "$1" -crop "$2" +repage -colorspace Gray -format "%[fx:mean]" info:; }

# Window geometry "X Y W H" from xwininfo (absolute position).
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

# The geometry "X Y W H" of the window manager's frame around window $1: its ancestor just below
# the root (the window itself where no manager framed it).
frame_geometry() {
  local window=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/{print $4}')
  while parent=$(xwininfo -tree -id "$window" | awk '/Parent window id:/{print $4}') && [ "$parent" != "$root" ]; do
    window=$parent
  done
  geometry "$window"
}

# Runs a command until it succeeds, for up to $1 seconds (decimals allowed); status 1 if it never
# does. The one way a test waits: for a condition, with a deadline, never a fixed time.
poll() {
  local limit=$1 deadline
  shift
  deadline=$(($(date +%s%N) / 1000000 + $(awk -v l="$limit" 'BEGIN { printf "%d", l * 1000 }')))
  until "$@"; do
    (($(date +%s%N) / 1000000 < deadline)) || return 1
    sleep 0.1
  done
}

# Waits until the picture in a window has changed $2 times (up to $3 seconds, default 20): the
# program has drawn at least that many new frames since the call.
await_frames() {
  local window=$1 frames=$2 limit=${3:-20} changes=0 x y w h deadline
  read -r x y w h < <(geometry "$window")
  deadline=$(($(date +%s) + limit))
  import -window root -crop "${w}x$h+$x+$y" +repage "$E2E_DIR/frame-before.png"
  while ((changes < frames)); do
    (($(date +%s) < deadline)) || return 1
    import -window root -crop "${w}x$h+$x+$y" +repage "$E2E_DIR/frame-after.png"
    if [ "$(/usr/bin/compare -metric AE "$E2E_DIR/frame-before.png" "$E2E_DIR/frame-after.png" null: 2>&1 || true)" != 0 ]; then
      changes=$((changes + 1))
    fi
    mv "$E2E_DIR/frame-after.png" "$E2E_DIR/frame-before.png"
  done
}

# Whether the window manager has given a window the keyboard focus.
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# Types a key at a window once it has the keyboard focus (up to 5 s: on a busy machine the window
# manager hands it over some time after the window shows, and a key typed before goes elsewhere).
key_to() {
  poll 5 is_active "$1" || note "window $1 never got the focus; typing anyway"
  xdotool key "$2"
}

# Runs a copy of the program with a display font beside it as JOKERMAN.TTF, so no font message
# comes first: CLOCK names the copy afterwards.
use_clock_with_display_font() {
  mkdir -p "$E2E_DIR/bin"
  cp "$CLOCK" "$E2E_DIR/bin/zindleclock"
  cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$E2E_DIR/bin/JOKERMAN.TTF"
  CLOCK="$E2E_DIR/bin/zindleclock"
}

# Whether the screen shows the clock's gold (numerals and hands): more than 500 gold pixels in a
# screenshot; the count in $gold.
gold_on_screen() {
  screenshot "$E2E_DIR/gold.png"
  gold=$(/usr/bin/convert "$E2E_DIR/gold.png" -fx "(r>0.4 && r>=g && g>b+0.1) ? 1 : 0" -format "%[fx:mean*w*h]" info:)
  awk -v g="$gold" 'BEGIN { exit !(g > 500) }'
}
