#!/usr/bin/env bash
# Wraps a PNG picture into a Windows icon file (.ico) of one image, the PNG itself, as Windows
# (since Vista) and Wine read it. The icon's size is the picture's, at most 256 x 256.
#
# Usage: tools/png-to-ico.sh PICTURE.png ICON.ico
set -euo pipefail
png=${1:?usage: png-to-ico.sh PICTURE.png ICON.ico}
ico=${2:?usage: png-to-ico.sh PICTURE.png ICON.ico}

signature=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
[ "$signature" = 89504e470d0a1a0a ] || { echo "png-to-ico.sh: $png is not a PNG file" >&2; exit 1; }
# IHDR follows the signature: length, type, then width and height as big-endian 32-bit numbers.
width=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
height=$(od -An -tu1 -j20 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
if ((width < 1 || width > 256 || height < 1 || height > 256)); then
  echo "png-to-ico.sh: an icon is at most 256 x 256, $png is $width x $height" >&2
  exit 1
fi
size=$(stat -c %s "$png")

# Little-endian bytes of a number as printf escapes.
le() {
  local value=$1 count=$2 out="" i
  for ((i = 0; i < count; i++)); do
    out+=$(printf '\\x%02x' $((value >> (8 * i) & 255)))
  done
  printf '%s' "$out"
}

{
  # ICONDIR: reserved, type 1 (icon), one image.
  printf "$(le 0 2)$(le 1 2)$(le 1 2)"
  # ICONDIRENTRY: width and height (0 means 256), no palette, reserved, 1 plane, 32 bits a
  # pixel, the image's size and its offset (6 + 16 bytes of header).
  printf "$(le $((width % 256)) 1)$(le $((height % 256)) 1)$(le 0 1)$(le 0 1)$(le 1 2)$(le 32 2)"
  printf "$(le "$size" 4)$(le 22 4)"
  cat "$png"
} >"$ico.tmp"
mv "$ico.tmp" "$ico"
