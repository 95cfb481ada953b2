#!/usr/bin/env bash
# The settings dialog: /c and no argument open "Config" with its frame's corner at 391, 147; Save
# stores the trimmed text and Close keeps it; Enter closes without storing; Escape leaves the
# dialog open.
source "$(dirname "$0")/lib.sh"
E2E_SCREEN=1600x1000x24 e2e_start --wm  # room for the dialog at twice its size

stored_text() { grep -a '^"Text"=' "$REGISTRY" 2>/dev/null || true; }

# Waits up to 10 s until the stored text is $1 ('"Text"="..."'); fails with what is there.
wait_stored() {
  local i
  for i in $(seq 100); do [ "$(stored_text)" = "$1" ] && return 0; sleep 0.1; done
  fail "${2:-Save} stored $(stored_text), not $1"
}

# The top-left corner "X Y" of the window manager's frame around window $1.
frame_corner() {
  local x y
  read -r x y _ < <(frame_geometry "$1")
  echo "$x $y"
}

# Where the controls are in the client area, each from its place in its parents: Panel1 fills the
# client area; Panel3 at 1,145 of it; GroupBox1 at 6,9 of Panel3; in the group box the field at
# 8,40 (313x21) and Save at 344,38 (75x25); Close at 188,203 of Panel3 (75x25).
GROUP_X=$((1 + 6)); GROUP_Y=$((145 + 9))
FIELD_LEFT=$((GROUP_X + 8)); FIELD_TOP=$((GROUP_Y + 40))
SAVE_LEFT=$((GROUP_X + 344)); SAVE_TOP=$((GROUP_Y + 38))
CLOSE_LEFT=$((1 + 188)); CLOSE_TOP=$((145 + 203))
click_in() {  # window, x, y in client coordinates
  xdotool mousemove --window "$1" "$2" "$3" click 1
}
SAVE_X=$((SAVE_LEFT + 37)); SAVE_Y=$((SAVE_TOP + 12))
CLOSE_X=$((CLOSE_LEFT + 37)); CLOSE_Y=$((CLOSE_TOP + 12))
FIELD_X=$((FIELD_LEFT + 150)); FIELD_Y=$((FIELD_TOP + 10))

# The dialog's geometry where the user sees it, on a screenshot of its client area. A coordinate
# "L:D" is L frame lines (a pixel wide at any density: here the outer panel's bevel) and D pixels
# of the design at 96 dots per inch, which grow with the density. A probe row "what x y colour dx
# dy": the pixel at x,y is the colour and its neighbour at dx,dy (outside the control) is not, so
# the control's edge is at x,y, not a pixel off. On the far side of a control (dx or dy 1) D is
# the design's last pixel, which at a density grows into the last pixel of its span. A probe~ row
# is where the font's height puts the edge: a pixel's give at other densities. A label row "what
# x y w h background": the text's ink starts in column x-1..x+1 (its letter's side bearing grows
# with the density) and, below the row y, after the font's leading of 3 pixels at 96 dots per
# inch (a pixel's give at other densities).
FACE=212,208,200 LIGHT=255,255,255 SHADOW=128,128,128 DARK=64,64,64 GREEN=192,220,192
# The group box, the field, Save and Close at their design places less the outer bevel line.
GX=$((GROUP_X - 1)) GY=$((GROUP_Y - 1)) FX=$((FIELD_LEFT - 1)) FY=$((FIELD_TOP - 1))
SX=$((SAVE_LEFT - 1)) SY=$((SAVE_TOP - 1)) CX=$((CLOSE_LEFT - 1)) CY=$((CLOSE_TOP - 1))
dialog_layout_rows() {
  cat <<ROWS
probe top-panel-top 0:221 1:0 100,100,100 0 -1
probe top-panel-left 1:0 0:73 100,100,100 -1 0
probe top-panel-bottom 0:221 1:143 100,100,100 0 1
probe top-panel-right -1:441 0:73 100,100,100 1 0
probe lower-panel-top 0:221 1:144 $LIGHT 0 -1
probe group-left 1:$GX 0:198 $SHADOW -1 0
probe group-right 1:$((GX + 433)) 0:198 $LIGHT 1 0
probe group-bottom 0:223 1:$((GY + 88)) $LIGHT 0 1
probe~ group-frame-top 0:223 1:$((GY + 7)) $SHADOW 0 -1
probe field-top 0:171 1:$FY 171,164,151 0 -1
probe field-left 1:$FX 0:204 171,164,151 -1 0
probe field-bottom 0:171 1:$((FY + 20)) 248,247,246 0 1
probe field-right 1:$((FX + 312)) 0:204 248,247,246 1 0
probe save-top 0:388 1:$SY $LIGHT 0 -1
probe save-left 1:$SX 0:204 $LIGHT -1 0
probe save-bottom 0:388 1:$((SY + 24)) $DARK 0 1
probe save-right 1:$((SX + 74)) 0:204 $DARK 1 0
probe close-top 0:226 1:$CY $LIGHT 0 -1
probe close-left 1:$CX 0:360 $LIGHT -1 0
probe close-bottom 0:226 1:$((CY + 24)) $DARK 0 1
probe close-right 1:$((CX + 74)) 0:360 $DARK 1 0
label home-site 1:357 1:17 61 16 $GREEN
label send-mail 1:349 1:44 71 16 $GREEN
label download 1:66 1:101 303 16 $GREEN
label your-text 1:$((GX + 8)) 1:$((GY + 24)) 147 13 $FACE
ROWS
}

# Checks every row against a PNG of the client area ($1) at $2 times the design's density;
# prints the rows that fail. At a scale that is no whole number each control rounds its own edges
# within its parent's: a pixel's give for every edge, two for the text.
check_dialog_layout() {
  /usr/bin/convert "$1" txt:- | awk -v rows="$(dialog_layout_rows)" -v s="${2:-1}" '
    # A coordinate "L:D" at the density: on the far side of a control, the last pixel of the
    # design pixel D grown s times; otherwise its first.
    function at(spec, outside,   part) {
      split(spec, part, ":")
      return part[1] + (outside > 0 ? int((part[2] + 1) * s + 0.5) - 1 : int(part[2] * s + 0.5))
    }
    function edge_at(x, y, f) { return px[x "," y] == f[5] && px[(x + f[6]) "," (y + f[7])] != f[5] }
    NR > 1 { split($1, p, /[,:]/); gsub(/[() ]/, "", $2); px[p[1] "," p[2]] = $2 }
    END {
      n = split(rows, lines, "\n")
      for (i = 1; i <= n; i++) {
        split(lines[i], f, " ")
        if (f[1] ~ /^probe/) {
          x = at(f[3], f[6]); y = at(f[4], f[7]); give = (f[1] == "probe~" && s != 1) || s != int(s)
          found = edge_at(x, y, f) || (give && (edge_at(x - f[6], y - f[7], f) || edge_at(x + f[6], y + f[7], f)))
          if (!found) print f[2] ": " px[x "," y] " at " x "," y ", " px[(x + f[6]) "," (y + f[7])] " beside it"
        } else {
          x = at(f[3], 0); y = at(f[4], 0); w = at("0:" f[5], 0); h = at("0:" f[6], 0); leading = int(3 * s + 0.5)
          whole = s == int(s); slack = s == 1 ? 0 : whole ? 1 : 2; firstCol = -1; firstRow = -1
          for (c = x - 4; c < x + w && firstCol < 0; c++)
            for (r = y; r < y + h; r++) if (px[c "," r] != f[7]) { firstCol = c; break }
          for (r = y - 4; r < y + h && firstRow < 0; r++)
            for (c = x; c < x + w; c++) if (px[c "," r] != f[7]) { firstRow = r; break }
          if (firstCol < x - 1 - !whole || firstCol > x + s + !whole || firstRow < y + leading - slack ||
              firstRow > y + leading + slack)
            print f[2] ": text starts at " firstCol "," firstRow " for a label at " x "," y
        }
      }
    }'
}

# Whether the dialog $1's client area, at $2 times the design's density, shows every control at
# its designed place; the misplaced ones are left in $misplaced.
dialog_laid_out() {
  local x y w h
  read -r x y w h < <(geometry "$1")
  screenshot "$E2E_DIR/config.png"
  /usr/bin/convert "$E2E_DIR/config.png" -crop "${w}x$h+$x+$y" +repage "$E2E_DIR/client.png"
  misplaced=$(check_dialog_layout "$E2E_DIR/client.png" "$2")
  [ -z "$misplaced" ]
}
expect_dialog_laid_out() {
  xdotool mousemove 0 0  # no hint over the dialog
  poll 10 dialog_laid_out "$1" "$2" || fail "the dialog's controls are not where they were designed (at $2 times):
$misplaced"
}

# /c: type a text with blanks around it, Save, then Close.
start_clock /c
dlg=$(wait_window Config)
# The frame (title bar and border) at the designed place, as on Windows: the window manager puts
# the frame first and the inside is moved once it has said how wide the frame is.
frame_at_designed_corner() { [ "$(frame_corner "$1")" = "391 147" ]; }
poll 10 frame_at_designed_corner "$dlg" || fail "the dialog's frame is at $(frame_corner "$dlg"), not 391 147"
read -r x y w h < <(geometry "$dlg")
[ "${w}x$h" = "442x387" ] || fail "the dialog's client area is ${w}x$h, not 442x387"
expect_dialog_laid_out "$dlg" 1
note "every control of the dialog at its designed place"
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
xdotool type --delay 20 "   Tick tock   "
click_in "$dlg" $SAVE_X $SAVE_Y
wait_stored '"Text"="Tick tock"'
[ "$(frame_corner "$dlg")" = "391 147" ] || fail "the dialog's frame moved to $(frame_corner "$dlg")"
running "$CLOCK_PID" || fail "Save closed the dialog"
click_in "$dlg" $CLOSE_X $CLOSE_Y
wait_exit "$CLOCK_PID" 10 || fail "Close did not end the program"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
[ "$(stored_text)" = '"Text"="Tick tock"' ] || fail "Close changed the text: $(stored_text)"
note "Save stored the trimmed text, Close kept it"

# No argument: the stored text shows, selected; Escape does nothing; Enter closes, storing nothing.
# Events come in order: a Save pressed after Escape that stores shows Escape did not close it.
start_clock
dlg=$(wait_window Config)
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
xdotool type --delay 20 "Kept"
xdotool key Escape
click_in "$dlg" $SAVE_X $SAVE_Y
wait_stored '"Text"="Kept"' "Save after Escape (Escape closed the dialog?)"
running "$CLOCK_PID" || fail "Escape closed the dialog"
click_in "$dlg" $FIELD_X $FIELD_Y  # the focus back from Save to the field
xdotool type --delay 20 "Something else"
xdotool key Return
wait_exit "$CLOCK_PID" 10 || fail "Enter did not close the dialog"
[ "$(stored_text)" = '"Text"="Kept"' ] || fail "Enter stored something: $(stored_text)"
note "Escape left it open, Enter closed it without storing"

# The close box stores nothing either.
start_clock /C:1234
dlg=$(wait_window Config)
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
xdotool type --delay 20 "Not this"
xdotool key alt+F4
wait_exit "$CLOCK_PID" 10 || fail "Alt+F4 did not close the dialog"
[ "$(stored_text)" = '"Text"="Kept"' ] || fail "closing stored something: $(stored_text)"
note "the close box stored nothing"

# Tab from the field goes to the hidden Cancel button; Space there closes, storing nothing.
start_clock /c
dlg=$(wait_window Config)
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
xdotool type --delay 20 "Nor this"
xdotool key Tab space
wait_exit "$CLOCK_PID" 10 || fail "Tab and Space did not close the dialog"
[ "$(stored_text)" = '"Text"="Kept"' ] || fail "the hidden Cancel stored something: $(stored_text)"
note "Tab, Space: the hidden Cancel closed it without storing"

# On a screen of 192 dots per inch (the desktop's Xft.dpi), the dialog is twice as large, with
# every control twice as far in and twice as large; the frame stays at the designed corner.
xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	192"
start_clock /c
dlg=$(wait_window Config)
poll 10 frame_at_designed_corner "$dlg" || fail "at 192 dpi the dialog's frame is at $(frame_corner "$dlg"), not 391 147"
read -r x y w h < <(geometry "$dlg")
[ "${w}x$h" = "884x774" ] || fail "at 192 dpi the dialog's client area is ${w}x$h, not 884x774"
expect_dialog_laid_out "$dlg" 2
screenshot "$E2E_DIR/config-192.png"
note "at 192 dpi the dialog and every control in it twice the designed size"
xdotool key alt+F4
wait_exit "$CLOCK_PID" 10 || fail "Alt+F4 did not close the dialog at 192 dpi"

# On a screen too small for the dialog at its density (1280x720 at 192 and at 288 dots per inch),
# it is scaled down until all of it fits, frame and all, and keeps its designed left edge: every
# control at its place in the smaller dialog, Save and Close working where they show.
rm -f "$E2E_DIR/wm-ready"
E2E_SCREEN=1280x720x24 e2e_start --wm
for dpi in 192 288; do
  xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi"
  start_clock /c
  dlg=$(wait_window Config)
  on_screen() {
    read -r fx fy fw fh < <(frame_geometry "$dlg")
    ((fx == 391 && fy >= 0 && fy + fh <= 720)) && read -r x y w h < <(geometry "$dlg") && ((y > fy))
  }
  poll 10 on_screen || fail "at $dpi dpi the dialog's frame is ${fw}x$fh+$fx+$fy: not all of it on the 1280x720 screen at x 391"
  read -r x y w h < <(geometry "$dlg")
  ((w < 442 * dpi / 96)) || fail "at $dpi dpi the dialog's client area is ${w}x$h: not scaled down"
  # Scaled as a whole: the height follows the width in the design's proportions, within a pixel.
  awk -v w="$w" -v h="$h" 'BEGIN { d = h - 387 * w / 442; exit !(d > -1.5 && d < 1.5) }' ||
    fail "at $dpi dpi the dialog's client area is ${w}x$h, not in the proportions of 442x387"
  scale=$(awk -v w="$w" 'BEGIN { print w / 442 }')
  expect_dialog_laid_out "$dlg" "$scale"
  screenshot "$E2E_DIR/config-$dpi-on-1280x720.png"
  xdotool windowactivate --sync "$dlg" 2>/dev/null || true
  xdotool type --delay 20 "At $dpi"
  scaled() { awk -v v="$1" -v s="$scale" 'BEGIN { print int(v * s + 0.5) }'; }
  click_in "$dlg" "$(scaled $SAVE_X)" "$(scaled $SAVE_Y)"
  wait_stored "\"Text\"=\"At $dpi\""
  click_in "$dlg" "$(scaled $CLOSE_X)" "$(scaled $CLOSE_Y)"
  wait_exit "$CLOCK_PID" 10 || fail "at $dpi dpi Close did not end the program"
  note "at $dpi dpi on 1280x720: the frame ${fw}x$fh+$fx+$fy, the client area ${w}x$h, every control in place; Save and Close work"
done
