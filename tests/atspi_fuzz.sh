#!/usr/bin/env bash
# The real program under Xvfb with an AT-SPI bus, called by atspi_fuzz.py
# (its seed list, then SECONDS of random calls) and then by
# `gdbus introspect --recurse`, as any client of the session can. It must
# answer every call, end with the texts it had, and, closed as its close
# button closes it, end with status 0 and, in a sanitizer build, no
# report. Exits 77 (skipped) when no AT-SPI bus can start.
# Usage: atspi_fuzz.sh PATH/TO/tobrin SEEDS [SECONDS [SEED]]
set -uo pipefail
tobrin=$1
seeds=$2
seconds=${3:-0}
seed=${4:-$RANDOM}
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3  # Debian's, which has GLib's bindings

if [ ! -x "$launcher" ] || ! command -v dbus-run-session >/dev/null ||
   ! command -v gdbus >/dev/null || ! "$python" -c 'from gi.repository import Gio' 2>/dev/null; then
  echo "SKIP: no AT-SPI bus here (at-spi2-core, dbus, libglib2.0-bin and python3-gi are needed)"
  exit 77
fi

. "$here/xvfb.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-atspi-fuzz.XXXXXX") || exit 1
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb || exit 1
echo "seed $seed"

export tobrin seeds seconds seed here python work
dbus-run-session -- bash -c '
  . "$here/atspi_bus.sh"
  start_atspi_bus || exit
  bus=$atspi_bus
  title="Tobrin v$("$tobrin" --version | awk "{print \$2}")"
  LC_ALL=C QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$tobrin" 2>"$work/stderr" &
  app=$!
  status=0
  window=$(timeout 120 xdotool search --sync --name "^${title//./\\.}\$" | head -n 1)
  if [ -z "$window" ]; then
    echo "FAIL: the window did not come"; cat "$work/stderr"; kill $app $bus; exit 1
  fi
  "$python" "$here/atspi_fuzz.py" "$seeds" "$seconds" "$seed" || status=1
  # What a person exploring the bus runs: every object, every property.
  address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress | tr -d " ")
  name=$("$python" -c "
import sys; sys.path.insert(0, \"$here\")
import atspi_fuzz
_, bus = atspi_fuzz.a11y_bus()
print(atspi_fuzz.find_application(bus))")
  if ! timeout 120 gdbus introspect --address "$address" --dest "$name" \
       --object-path /org/a11y/atspi/accessible/root --recurse >"$work/introspect" 2>&1; then
    echo "FAIL: gdbus introspect --recurse did not finish:"; tail -5 "$work/introspect"; status=1
  else
    echo "gdbus introspect: $(grep -c "^ *node " "$work/introspect") objects," \
         "$(grep -c "readonly\|readwrite" "$work/introspect") property values"
  fi
  if kill -0 $app 2>/dev/null; then
    "$python" "$here/close_window.py" "$window"
    for _ in $(seq 600); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  fi
  if kill -0 $app 2>/dev/null; then
    echo "FAIL: still running a minute after its window was closed"; kill -9 $app; status=1
  fi
  wait $app
  code=$?
  kill $bus 2>/dev/null
  wait $bus 2>/dev/null
  echo "tobrin ended with status $code"
  if [ "$code" -ne 0 ] || grep -q "Sanitizer\|runtime error" "$work/stderr"; then
    echo "FAIL: its standard error:"; tail -40 "$work/stderr"; status=1
  fi
  exit $status
'
