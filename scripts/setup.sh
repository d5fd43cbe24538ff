#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tobrin need,
# and any further packages named as arguments (scripts/cross.sh names its
# compilers and emulators). Safe to run again: apt-get is called only when
# something is missing.
# Usage: scripts/setup.sh [PACKAGE ...]
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins libgl-dev libqt6svg6 libglib2.0-dev gsettings-desktop-schemas
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  xvfb xauth xdotool xclip x11-xkb-utils xkb-data libxcb-damage0-dev libxcb-xtest0-dev
  mutter qt6-wayland poppler-utils
  fonts-dejavu-core fonts-liberation2 locales python3
  clang libclang-rt-14-dev clang-format
  dbus at-spi2-core python3-pyatspi python3-gi libglib2.0-bin
  scdoc librsvg2-bin gzip file man-db desktop-file-utils appstream dpkg-dev lintian
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
