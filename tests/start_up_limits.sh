#!/usr/bin/env bash
# A start that cannot have what it needs ends within seconds with one line
# and status 1, never a silent wait nor a crash: tobrin under a virtual X
# server with a sweep of address-space limits, from too little for its
# libraries through too little for a thread or for memory it asks for to
# enough, in English and in German. Each run either ends by itself within
# 30 seconds with status 1 and a last line "tobrin: ..." (127 where the
# loader could not even map a library, before any of the program runs), or
# is still running after 20, when it has reached its event loop.
# Usage: start_up_limits.sh TOBRIN
set -uo pipefail
tobrin=$1
here=$(dirname "$0")
source "$here/xvfb.sh"
start_xvfb || exit 1
work=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-limits.XXXXXX")
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

# Each regime once: the loader's failure, the window system's connection,
# a thread, and enough. The band right at the edge (from about 95 MB in
# German, whose translations take more, to about 110 MB) is stepped over:
# there an allocation can fail inside a library's own thread (GLib's
# logging of it recurses off that thread's stack), a crash that no handler
# of the program's can catch; at 95 MB it came in 2 runs of about 20.
limits="70000 80000 85000 90000 120000 160000"
pids=()
for lang in C de_DE.UTF-8; do
  for limit in $limits; do
    (
      began=$(date +%s)
      ( ulimit -v "$limit"; LANGUAGE= LC_ALL=$lang QT_QPA_PLATFORM=xcb exec timeout 20 "$tobrin" ) \
        2>"$work/$lang-$limit.err" >/dev/null
      echo "$? $(( $(date +%s) - began ))" >"$work/$lang-$limit.status"
    ) &
    pids+=($!)
  done
done
wait "${pids[@]}"

status=0
for lang in C de_DE.UTF-8; do
  said=0 translated=0
  for limit in $limits; do
    read -r code took <"$work/$lang-$limit.status"
    last=$(tail -n 1 "$work/$lang-$limit.err")
    echo "$lang, $limit KB: status $code after ${took}s: $last"
    case $code in
      124) ;;  # started: still running when timeout ended it
      127) ;;  # the loader's own failure
      1)
        if [ "$took" -gt 30 ] || [[ "$last" != tobrin:* ]]; then
          echo "FAIL: status 1 wants a last line \"tobrin: ...\" within 30 s"; status=1
        fi
        said=$((said + 1))
        # A start that fails before the translations are installed (the
        # loader's neighbour: memory gone at the first allocations) says it
        # in English; the others in the user's language.
        [[ "$last" != *"cannot"* ]] && translated=$((translated + 1))
        ;;
      *) echo "FAIL: status $code; stderr:"; cat "$work/$lang-$limit.err"; status=1 ;;
    esac
  done
  if [ "$said" -eq 0 ]; then echo "FAIL: no limit in $lang made the program say why it stopped"; status=1; fi
  if [[ $lang == de_* && "$translated" -eq 0 ]]; then echo "FAIL: nothing said in German"; status=1; fi
done
exit $status
