#!/usr/bin/env bash
# The numeric pad on native Wayland, under a headless mutter with real key
# events (wayland_pad.py). Exits 77 (skipped) when mutter, Qt's Wayland
# plugin or the AT-SPI bus is missing, or the compositor does not start.
# Usage: wayland_pad.sh PATH/TO/tobrin PATH/TO/tobrin-keys
set -uo pipefail
tobrin=$1
tobrin_keys=$2
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3  # Debian's, which has the AT-SPI and GLib bindings

skip() { echo "SKIP: $*"; exit 77; }
command -v mutter >/dev/null || skip "no mutter here (the package mutter)"
command -v dbus-run-session >/dev/null && [ -x /usr/libexec/at-spi-bus-launcher ] &&
  "$python" -c 'import pyatspi, gi' 2>/dev/null || skip "no AT-SPI bus or Python bindings here"
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null ||
             echo /usr/lib/$(gcc -print-multiarch 2>/dev/null)/qt6/plugins)
ls "$qt_plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 ||
  skip "no Qt Wayland plugin here (the package qt6-wayland)"

# A home of the test's own: mutter remembers Num Lock there, and nothing of
# the user's desktop settings is read or written.
work=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-wayland.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
export XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
export tobrin tobrin_keys here python
dbus-run-session -- bash -c '
  . "$here/atspi_bus.sh"
  start_atspi_bus || exit
  mutter --headless --wayland --no-x11 --virtual-monitor 640x480 \
         --wayland-display tobrin-wayland >"$HOME/mutter.log" 2>&1 &
  compositor=$!
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/tobrin-wayland" ] && break; sleep 0.1; done
  if [ ! -S "$XDG_RUNTIME_DIR/tobrin-wayland" ]; then
    echo "SKIP: mutter did not start:"; tail -n 5 "$HOME/mutter.log"
    kill $compositor $atspi_bus 2>/dev/null
    exit 77
  fi
  LC_ALL=C WAYLAND_DISPLAY=tobrin-wayland QT_QPA_PLATFORM=wayland \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$tobrin" 2>"$HOME/tobrin.log" &
  app=$!
  export TOBRIN_TITLE="Tobrin v$("$tobrin" --version | awk "{print \$2}")"
  "$python" "$here/wayland_pad.py" "$tobrin_keys"
  status=$?
  [ $status -eq 0 ] || { echo "the program said:"; cat "$HOME/tobrin.log"; }
  kill $app $compositor $atspi_bus 2>/dev/null
  wait $app $compositor $atspi_bus 2>/dev/null
  exit $status
' 2>"$work/session.log"
