#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the clock need (as root).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libfreetype-dev libfontconfig-dev libjpeg-dev libpng-dev
  # Text shaping and the bidirectional algorithm of the titles; hb-shape checks the shaping.
  libharfbuzz-dev libfribidi-dev libharfbuzz-bin
  libfltk1.3-dev libx11-dev
  googletest libgtest-dev
  xvfb xdotool openbox x11-utils imagemagick procps
  xscreensaver xscreensaver-gl libxdamage-dev libxext-dev mesa-utils
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation
  # The title tests' fonts: CJK, Devanagari, colour and outline emoji, and fontTools to cut a
  # Latin-only stand-in for Jokerman.
  fonts-wqy-microhei fonts-lohit-deva fonts-noto-color-emoji fonts-symbola python3-fonttools
  # Several monitors on one display: the real X server with dummy screens (Xvfb can't place them),
  # and cvt for their display modes (only recommended by the server, so not installed with it).
  xserver-xorg-core xserver-xorg-video-dummy xcvt
  # RandR's library, by which the saver hears of monitors that change, and xrandr to turn, move
  # and mirror the dummy driver's outputs in the tests.
  libxrandr-dev x11-xserver-utils
  # The Windows build: the MinGW-w64 cross compiler (POSIX threads), dpkg-source with the
  # unpackers of Debian's source packages, Wine to run the tests and the X libraries its display
  # driver loads.
  g++-mingw-w64-x86-64-posix dpkg-dev bzip2 xz-utils
  wine wine64
  libgl1 libxcomposite1 libxcursor1 libxfixes3 libxi6 libxinerama1 libxrandr2 libxrender1 libxxf86vm1
  # The release files (tools/package.sh) and their tests: the .msi, the zip, the .deb's checks.
  wixl msitools zip unzip lintian desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
