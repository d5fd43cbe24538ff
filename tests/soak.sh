#!/usr/bin/env bash
# A soak of the real window: SECONDS of random keys typed through the X
# server on LOCALE's keyboard layout, while a screen reader's queries come
# at random offsets over the accessibility bus (atspi_queries.py, with Orca
# beside them where it is installed). At the end the display and the tape
# must be what tobrin-keys gives for the same keys, and the window, closed
# as its close button closes it, must end by itself with status 0 and, in a
# sanitizer build, no report. Exits 77 (skipped) where no AT-SPI bus starts.
# Usage: soak.sh TOBRIN TOBRIN_KEYS LOCALE SECONDS [SEED]
set -uo pipefail
tobrin=$1
keys_tool=$2
locale=$3
seconds=$4
seed=${5:-$RANDOM}
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3

if [ ! -x "$launcher" ] || ! command -v dbus-run-session >/dev/null ||
   ! "$python" -c 'import pyatspi' 2>/dev/null; then
  echo "SKIP: no AT-SPI bus here (at-spi2-core, dbus and python3-pyatspi are needed)"
  exit 77
fi

case $locale in
  de_*) layout=de separator=, ;;
  fr_*) layout=fr separator=, ;;
  *) layout=us separator=. ;;
esac

. "$here/xvfb.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-soak.XXXXXX") || exit 1
xkbdir=
# The server's own map is the US one.
[ "$layout" = us ] || { xkbdir=$(layout_xkbdir "$layout") || exit 1; }
trap 'stop_xvfb; rm -rf "$work" ${xkbdir:+"$xkbdir"}' EXIT
start_xvfb ${xkbdir:+-xkbdir "$xkbdir"} || exit 1

# The keys, as xdotool names them and as tobrin-keys does. No key here can
# fault (no division, root or reciprocal), so no box takes a key meant for
# the window.
# The point is typed as the locale's own mark: the other one may be refused
# with a message, which would take the next key.
"$python" - "$seed" "$seconds" "$separator" >"$work/keys" <<'PY'
import random, sys
rng = random.Random(int(sys.argv[1]))
point = ("comma", ",") if sys.argv[3] == "," else ("period", ".")
keys = [(str(d), str(d)) for d in range(10)] * 3 + [
    point, ("plus", "+"), ("minus", "-"), ("asterisk", "*"), ("Return", "="),
    ("Return", "="), ("BackSpace", "back"), ("Delete", "ce"), ("ctrl+z", "undo"),
    ("F9", "+/-"), ("p", "pi"), ("percent", "%")]
for _ in range(int(float(sys.argv[2]) * 40)):
    # "c" now and then, so the tape grows between clears; half of them undone.
    if rng.random() < 0.0015:
        print("Escape c")
        if rng.random() < 0.5:
            print("ctrl+z undo")
    print(*rng.choice(keys))
PY

export tobrin keys_tool locale seconds here python work separator launcher
dbus-run-session -- bash -c '
  . "$here/atspi_bus.sh"
  start_atspi_bus || exit
  bus=$atspi_bus
  export TOBRIN_TITLE="Tobrin v$("$tobrin" --version | awk "{print \$2}")"
  env LANGUAGE= LC_ALL=$locale ${TOBRIN_LOCPATH:+LOCPATH=$TOBRIN_LOCPATH} \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$tobrin" 2>"$work/stderr" &
  app=$!
  window=$(timeout 60 xdotool search --sync --name "^${TOBRIN_TITLE//./\\.}\$" | head -n 1)
  status=0
  if [ -z "$window" ]; then
    echo "FAIL: the window did not come"; cat "$work/stderr"; kill $app $bus; exit 1
  fi
  orca=
  if command -v orca >/dev/null; then
    mkdir -p "$work/home"
    HOME=$work/home LC_ALL=$locale orca -u "$work/home/orca" >/dev/null 2>&1 &
    orca=$!
    sleep 3
  fi
  "$python" "$here/atspi_queries.py" "$seconds" >"$work/queries" &
  queries=$!
  xdotool windowfocus --sync "$window"
  # In runs, so that typing keeps pace with the queries.
  cut -d" " -f1 "$work/keys" | xargs -n 40 xdotool key --delay 15
  wait $queries || status=1
  cat "$work/queries"
  "$python" "$here/atspi_read.py" >"$work/seen" || status=1
  # The same keys through the engine alone.
  cut -d" " -f2 "$work/keys" | LC_ALL=C "$keys_tool" --separator "$separator" >"$work/replay"
  "$python" "$here/soak_compare.py" "$work/seen" "$work/replay" "$work/keys" || status=1
  "$python" "$here/close_window.py" "$window"
  for _ in $(seq 600); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  if kill -0 $app 2>/dev/null; then
    echo "FAIL: still running a minute after its window was closed"; kill -9 $app; status=1
  fi
  wait $app
  code=$?
  if [ -n "$orca" ]; then kill $orca 2>/dev/null; sleep 0.5; kill -9 $orca 2>/dev/null; fi
  kill $bus 2>/dev/null
  wait $orca $bus 2>/dev/null
  echo "tobrin ended with status $code${orca:+, Orca beside it}"
  if [ "$code" -ne 0 ] || grep -q "Sanitizer" "$work/stderr"; then
    echo "FAIL: its standard error:"; cat "$work/stderr"; status=1
  fi
  exit $status
'
