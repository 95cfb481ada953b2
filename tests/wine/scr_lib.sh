# Shared helpers for the end-to-end tests of zindleclock.scr under Wine on Xvfb with openbox:
# a copy of the program in a folder of its own with a display font beside it, its
# start and end, the settings key in the Wine registry, windows of a size, and the pointer shape.
#
# Each script sources this and calls scr_start. All programs of one wineserver share the screen
# size of the display the first of them opened, so the build's server is ended before and after
# each script: every script gets its own Xvfb of one size.
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/wine-env.sh"

SCR_KEY='HKCU\Software\PeloscreensaverZindleClock'
SCR_CAPTION='3D Zindle Clock 2'
SCR_PROGRAM="$E2E_DIR/bin/zindleclock.scr"

scr_cleanup() {
  local status=$?
  wine reg delete "$SCR_KEY" /f >/dev/null 2>&1 || true
  zc_wine_stop
  e2e_cleanup
  return $status
}

# Xvfb and openbox (keys reach message boxes only under a window manager), a fresh wineserver,
# no settings, and the program with a display font beside it.
scr_start() {
  e2e_start --wm
  zc_wine_env "$ZC_BINARY_DIR"
  zc_wine_stop
  zc_wine_ready
  trap scr_cleanup EXIT
  wine reg delete "$SCR_KEY" /f >/dev/null 2>&1 || true
  mkdir -p "$E2E_DIR/bin"
  cp "$ZC_BINARY_DIR/zindleclock.scr" "$SCR_PROGRAM"
  cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$E2E_DIR/bin/JOKERMAN.TTF"
}

# Starts the program with the given switches in the background; sets SCR_PID.
scr_run() {
  wine "$SCR_PROGRAM" "$@" >>"$E2E_DIR/scr.out" 2>>"$E2E_DIR/scr.err" &
  SCR_PID=$!
  E2E_PIDS+=($SCR_PID)
}

# Waits for a visible window of a name and a size (WIDTHxHEIGHT, or "small" for anything
# under 600 x 400: a message box rather than a form of the same caption); prints its id.
scr_wait_window() {
  local name=$1 size=$2 id i w h
  for i in $(seq 150); do
    for id in $(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null || true); do
      read -r _ _ w h <<<"$(geometry "$id")"
      if [ "$size" = small ]; then
        ((w < 600 && h < 400)) && { echo "$id"; return 0; }
      elif [ "${w}x$h" = "$size" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
    echo "visible: $id '$(xdotool getwindowname "$id" 2>/dev/null)' $(geometry "$id")" >&2
  done
  fail "no visible window '$name' of size $size"
}

# The data of a registry value as "TYPE DATA" (empty when absent).
scr_reg_value() {
  wine reg query "$SCR_KEY" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name { $1 = ""; sub(/^ +/, ""); print }'
}

# Whether the pointer shape (see cursor_name.c) becomes $1 with the pointer at ($2, $3) on the
# screen, within 5 s: moved there, then by one pixel to and fro, for the move messages the
# program sets it on. SCR_POINTER holds the shape last seen.
scr_pointer_is() {
  local shape=$1 x=$2 y=$3
  if [ ! -x "$E2E_DIR/cursor_name" ]; then
    cc -O1 -o "$E2E_DIR/cursor_name" "$(dirname "${BASH_SOURCE[0]}")/cursor_name.c" -lXfixes -lX11 ||
      fail "cursor_name.c did not build"
  fi
  xdotool mousemove "$x" "$y"
  scr_pointer_shows() {
    xdotool mousemove $((x + 1)) "$y" mousemove "$x" "$y"
    SCR_POINTER=$("$E2E_DIR/cursor_name")
    [ "$SCR_POINTER" = "$shape" ]
  }
  poll 5 scr_pointer_shows
}

# Types a key at a window once it has the keyboard focus (key_to of lib.sh).
scr_key_to() { key_to "$@"; }
