#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing QX need.
# Does nothing (quickly) when every package is present already.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  libqscintilla2-qt6-dev
  libgtest-dev libgmock-dev libcrypt-dev
  xvfb xauth xterm x11-utils
  # The window-list tests run a real window manager and drive qx with xdotool.
  openbox xdotool
  zip unzip p7zip-full tar gzip bzip2 xz-utils zstd lhasa arj
  libarchive-tools cabextract
  # Tools the tests make archives with: cabinets, cpio, ar, RPM packages, LHA,
  # ISO images; and the RAR lister the RAR entry is checked against.
  gcab cpio binutils rpm jlha-utils xorriso unar python3
  # Printing: lp and lpstat; the tests run a scheduler of their own with a
  # file-device printer and the pass-through filter.
  cups-client cups-daemon cups-core-drivers
  # Desktop integration: icons rendered from SVG, the validators of the
  # .desktop entry, AppStream data and man page, the Debian package's
  # dependencies, and a headless Wayland compositor with Qt's Wayland platform.
  librsvg2-bin desktop-file-utils appstream groff-base man-db bsdextrautils file
  dpkg-dev weston qt6-wayland
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
