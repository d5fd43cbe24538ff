#!/usr/bin/env bash
# Start-up time to the first shown window and resident memory after start,
# for the real program under Xvfb, beside the smallest Qt window (the floor
# any Qt program stands on), the two interleaved run by run so that the
# machine's load falls on both alike. Prints each run and the medians.
# Usage: bench/startup.sh [PATH/TO/tobrin] [RUNS] [PATH/TO/tobrin_empty_window]
set -euo pipefail
tobrin=${1:-build/release/app/tobrin}
runs=${2:-9}
empty=${3:-$(dirname "$tobrin")/../bench/tobrin_empty_window}

. "$(dirname "$0")/../tests/xvfb.sh"
title=$(title_pattern "$tobrin")
start_xvfb
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; stop_xvfb' EXIT

declare -A times rss
measure() {  # program, label, run
  start=$(date +%s%N)
  QT_QPA_PLATFORM=xcb "$1" "${@:4}" 2>/dev/null &
  pid=$!
  # Polled every 5 ms, which bounds what the figure can be off by; given up
  # after 20 s.
  for _ in $(seq 4000); do
    xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 && break
    sleep 0.005
  done
  shown=$(date +%s%N)
  xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 ||
    { echo "the window did not appear" >&2; exit 1; }
  sleep 1
  kb=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  pid=""
  ms=$(( (shown - start) / 1000000 ))
  times[$2]+="$ms "; rss[$2]+="$kb "
  echo "run $3, $2: window shown after $ms ms, resident $kb KiB"
}
for i in $(seq "$runs"); do
  measure "$tobrin" tobrin "$i"
  [ -x "$empty" ] && measure "$empty" "empty Qt window" "$i" "$(tr -d '^$\\' <<<"$title")"
done
median() { printf '%s\n' $1 | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
for label in tobrin "empty Qt window"; do
  [ -n "${times[$label]:-}" ] || continue
  echo "median, $label: window shown after $(median "${times[$label]}") ms, resident $(median "${rss[$label]}") KiB"
done
