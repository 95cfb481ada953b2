#!/usr/bin/env bash
# zindleclock.scr and the density of the screen under Wine: its resources carry the manifest that
# makes it aware of each monitor's density, and at 192 dots per inch (Wine's LogPixels) the
# "Config" dialog is twice its designed size with every control twice as far in and twice as
# large as at 96; at 288, too large for the screen, it is scaled down until it fits.
source "$(dirname "$0")/scr_lib.sh"

# The manifest is in the resource section, not merely somewhere in the file.
rsrc=$(mktemp)
x86_64-w64-mingw32-objcopy -O binary --only-section=.rsrc "$ZC_BINARY_DIR/zindleclock.scr" "$rsrc" ||
  fail "no resource section in zindleclock.scr"
grep -aq '<dpiAwareness[^>]*>PerMonitorV2, PerMonitor</dpiAwareness>' "$rsrc" ||
  fail "the resources declare no per-monitor awareness (PerMonitorV2, PerMonitor)"
grep -aq '<dpiAware[^>]*>true/pm</dpiAware>' "$rsrc" ||
  fail "the resources declare no awareness for systems before PerMonitorV2 (true/pm)"
rm -f "$rsrc"
note "the resources carry the per-monitor manifest"

export E2E_SCREEN=1600x1000x24  # room for the dialog at twice its size
scr_start
DPI_KEY='HKCU\Control Panel\Desktop'
dpi_cleanup() {
  local status=$?
  set +e  # a failed test's status must not cut the clean-up short: the prefix is the build's
  wine reg delete "$DPI_KEY" /v LogPixels /f >/dev/null 2>&1
  (exit $status)
  scr_cleanup
}
trap dpi_cleanup EXIT

# The density Wine reports, read when its server starts.
use_dpi() {
  wine reg add "$DPI_KEY" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 || fail "LogPixels not set"
  zc_wine_stop
  zc_wine_ready
}

# The colour at X,Y of a PNG and the first and last pixel of its run along the axis (x or y):
# the row or column through the point, cut out, as one line of pixels.
run_through() {
  local line at
  if [ "$4" = x ]; then line="x1+0+$3" at=$2; else line="1x+$2+0" at=$3; fi
  /usr/bin/convert "$1" -crop "$line" +repage txt:- | awk -v at="$at" '
    NR > 1 { split($1, p, /[,:]/); gsub(/[() ]/, "", $2); px[p[1] + p[2]] = $2 }
    END {
      c = px[at]
      for (s = at; px[s - 1] == c; s--) ;
      for (e = at; px[e + 1] == c; e++) ;
      print c, s, e
    }'
}

# Points of the client area at 96 dots per inch, each inside a control or a gap between them, and
# the axis along which the run of its colour shows where the control or gap begins and ends.
POINTS=(
  "40 40 x:the green top panel's width"
  "40 40 y:the green top panel's height"
  "340 25 x:the top panel up to \"Home site\""
  "340 52 x:the top panel up to \"send E-Mail\""
  "40 108 x:the top panel up to \"Download more screensavers\""
  "10 183 x:the group box up to its label"
  "300 205 y:the text field's height"
  "200 212 x:the text field's width"
  "356 204 y:Save's height"
  "356 197 x:Save's width"
  "195 360 y:Close's height"
  "225 352 x:Close's width"
  "100 230 y:the gap below the text field"
  "40 300 y:the lower panel below the group box"
  "40 300 x:the lower panel's width"
)

# Shows the dialog at the density and leaves a PNG of its client area.
client_area_at() {
  local dpi=$1 size=$2 dlg x y w h
  use_dpi "$dpi"
  scr_run /c
  dlg=$(scr_wait_window Config "$size")
  xdotool mousemove 0 0  # no hint over the dialog
  # Painted once the green top panel shows (at 40,40 at 96 dots per inch) and two screenshots
  # in a row agree but for the text field's blinking caret (a line of at most 30 pixels).
  local shot=$E2E_DIR/client-$dpi.png last=$E2E_DIR/last-$dpi.png
  client_painted() {
    [ -e "$shot" ] && mv "$shot" "$last"
    screenshot "$E2E_DIR/screen-$dpi.png"
    read -r x y w h < <(geometry "$dlg")
    /usr/bin/convert "$E2E_DIR/screen-$dpi.png" -crop "${w}x$h+$x+$y" +repage "$shot"
    [ "$(pixel "$shot" $((40 * dpi / 96)) $((40 * dpi / 96)))" = 192,220,192 ] &&
      [ -e "$last" ] && (($(/usr/bin/compare -metric AE "$shot" "$last" null: 2>&1) <= 30))
  }
  poll 10 client_painted || fail "at $dpi dots per inch the dialog was not painted"
  xdotool key alt+F4
  wait_exit "$SCR_PID" 10 || fail "Alt+F4 did not close the dialog at $dpi dots per inch"
}

client_area_at 96 442x387
client_area_at 192 884x774
note "at 192 dots per inch the client area is 884x774, twice 442x387"

# Each run at 192 begins and ends at twice its place at 96, within 4 pixels: frame lines (a
# control's bevel, the group box's line) stay a pixel or two wide at any density.
for point in "${POINTS[@]}"; do
  read -r px py axis <<<"${point%%:*}"
  what=${point#*:}
  read -r colour96 first96 last96 <<<"$(run_through "$E2E_DIR/client-96.png" "$px" "$py" "$axis")"
  read -r colour192 first192 last192 <<<"$(run_through "$E2E_DIR/client-192.png" $((2 * px)) $((2 * py)) "$axis")"
  [ "$colour192" = "$colour96" ] || fail "$what: $colour192 at 192 dots per inch, $colour96 at 96"
  off_first=$((first192 - 2 * first96)) off_last=$((last192 + 1 - 2 * (last96 + 1)))
  ((${off_first#-} <= 4 && ${off_last#-} <= 4)) ||
    fail "$what: $first192..$last192 at 192 dots per inch, $first96..$last96 at 96"
done
note "every control twice as far in and twice as large: ${#POINTS[@]} runs in proportion"

# At 288 dots per inch the dialog (1326 x 1161 inside) is larger than the 1600 x 1000 screen: it
# is scaled down until all of it, frame and all, fits. (The X window's height is Wine's: it takes
# the window manager's frame for the system's, so the design's proportions don't hold there.)
use_dpi 288
scr_run /c
dialog_fits() {
  dlg=$(xdotool search --onlyvisible --name '^Config$' 2>/dev/null | head -n1) && [ -n "$dlg" ] || return 1
  read -r fx fy fw fh < <(frame_geometry "$dlg")
  read -r _ _ w h < <(geometry "$dlg")
  ((fx >= 0 && fy >= 0 && fx + fw <= 1600 && fy + fh <= 1000 && w > 600 && w < 1326))
}
poll 20 dialog_fits || fail "at 288 dots per inch the dialog is ${w:-?}x${h:-?} in a frame ${fw:-?}x${fh:-?}+${fx:-?}+${fy:-?}: not all on the 1600x1000 screen"
screenshot "$E2E_DIR/screen-288.png"
xdotool key alt+F4
wait_exit "$SCR_PID" 10 || fail "Alt+F4 did not close the dialog at 288 dots per inch"
note "at 288 dots per inch the dialog is ${w}x$h in a frame ${fw}x$fh+$fx+$fy: all of it on the screen"
echo PASS
