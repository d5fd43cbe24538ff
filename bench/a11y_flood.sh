#!/usr/bin/env bash
# The window's resident memory after a flood of KEYS "=" keys typed through
# the X server, with a screen reader's bus and: no listener, a listener that
# registered for every event and then stopped reading (SIGSTOP), and Orca
# where it is installed. Prints the memory before and after each flood, and
# ten seconds later. A benchmark, not a test: it judges nothing.
# Usage: bench/a11y_flood.sh [PATH/TO/tobrin] [KEYS]
set -uo pipefail
tobrin=${1:-build/release/app/tobrin}
keys=${2:-100000}
here=$(cd "$(dirname "$0")/../tests" && pwd)
. "$here/xvfb.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-flood.XXXXXX")
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb || exit 1
cat >"$work/listen.py" <<'PY'
import pyatspi
def listen(event):
    pass
pyatspi.Registry.registerEventListener(listen, "object:text-changed", "object:text-caret-moved",
                                       "object:state-changed", "object:property-change",
                                       "object:children-changed", "focus", "window")
print("listening", flush=True)
pyatspi.Registry.start()
PY
modes="none stopped"
command -v orca >/dev/null && modes="$modes orca"
export tobrin keys here work
for mode in $modes; do
  export mode
  dbus-run-session -- bash -c '
    . "$here/atspi_bus.sh"
    start_atspi_bus || exit
    rss() { awk "/VmRSS/ {printf \"%.1f MiB\", \$2 / 1024}" /proc/$app/status; }
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$tobrin" 2>"$work/stderr" &
    app=$!
    window=$(xdotool search --sync --name "^Tobrin v" | head -n 1)
    listener=
    case $mode in
      stopped)
        /usr/bin/python3 "$work/listen.py" >"$work/listen.out" 2>&1 &
        listener=$!
        for _ in $(seq 100); do grep -q listening "$work/listen.out" && break; sleep 0.1; done
        kill -STOP $listener ;;
      orca)
        mkdir -p "$work/home"
        HOME=$work/home orca -u "$work/home/orca" >/dev/null 2>&1 &
        listener=$!
        sleep 4 ;;
    esac
    xdotool windowfocus --sync "$window"
    before=$(rss)
    yes Return | head -n "$keys" | xargs -n 1000 xdotool key --delay 0
    sleep 5
    after=$(rss)
    sleep 10
    echo "$mode: $keys keys; resident $before before, $after after, $(rss) ten seconds later;" \
         "stderr $(wc -c <"$work/stderr") bytes"
    [ -n "$listener" ] && { kill -CONT $listener; kill $listener; }
    kill $app $atspi_bus 2>/dev/null
    wait $app 2>/dev/null
  '
done
