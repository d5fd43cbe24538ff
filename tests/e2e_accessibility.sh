#!/usr/bin/env bash
# The real program under Xvfb with an AT-SPI bus: a screen reader's view of
# it, walked by atspi_walk.py. Exits 77 (skipped) when the bus cannot start.
# Usage: e2e_accessibility.sh PATH/TO/tobrin PATH/TO/tobrin-key-lists
set -uo pipefail
tobrin=$1
key_lists=$2
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3  # Debian's, which has the AT-SPI bindings

if [ ! -x "$launcher" ] || ! command -v dbus-run-session >/dev/null ||
   ! "$python" -c 'import pyatspi' 2>/dev/null; then
  echo "SKIP: no AT-SPI bus here (at-spi2-core, dbus and python3-pyatspi are needed)"
  exit 77
fi

. "$here/xvfb.sh"
table=$(mktemp "${TMPDIR:-/tmp}/tobrin-keys-XXXXXX.json") || exit 1
trap 'stop_xvfb; rm -f "$table"' EXIT
"$key_lists" json >"$table" || exit 1
export TOBRIN_KEY_TABLE=$table
start_xvfb || exit 1

# Not exec: the trap has to outlive the session to end the server.
export tobrin launcher python here
dbus-run-session -- bash -c '
  . "$here/atspi_bus.sh"
  start_atspi_bus || exit
  bus=$atspi_bus
  LC_ALL=C QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$tobrin" 2>/dev/null &
  export TOBRIN_TITLE="Tobrin v$("$tobrin" --version | awk "{print \$2}")"
  app=$!
  "$python" "$here/atspi_walk.py"
  status=$?
  kill $app $bus 2>/dev/null
  wait $app $bus 2>/dev/null
  exit $status
'
