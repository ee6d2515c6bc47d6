#!/usr/bin/env bash
# Installs what Kestrane needs beyond the base toolchain. Safe to run again:
# it only calls apt-get when a package is missing.
set -euo pipefail

packages=(
  cmake g++ make libgtest-dev libbenchmark-dev pkg-config
  liberfa-dev libnova-dev tzdata libical-dev
  qt6-base-dev qt6-svg-dev libgl-dev libsimpleini-dev dpkg-dev
  xvfb xauth xdotool x11-utils imagemagick
  trayer icewm faketime
  dbus-daemon dbus-bin
  clang libclang-rt-14-dev
  passwd util-linux
  libacl1-dev libattr1-dev acl attr
  libqt6sql6-sqlite sqlite3 poppler-utils
  lintian appstream desktop-file-utils
  sway grim wtype qt6-wayland libwayland-dev jq gcc
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
