#!/usr/bin/env bash
# What the Orca screen reader says as a user drives Tobrin from the keyboard:
# Orca runs beside the program under Xvfb with a private D-Bus session and
# its debug log, which records every phrase sent to speech and every line
# sent to braille (no synthesizer or braille display is needed). For each
# step below it prints the keys typed, what Orca said and what it brailled.
# A check by ear, for a change to what screen readers are told; the AT-SPI
# facts it rests on are tested by tests/e2e_accessibility.sh.
# Usage: scripts/orca_check.sh [LOCALE, default fr_FR.UTF-8] [build directory]
set -euo pipefail
cd "$(dirname "$0")/.."
locale=${1:-fr_FR.UTF-8}
build=${2:-build/release}

scripts/setup.sh orca
[ "$build" = build/release ] && cmake --preset release >/dev/null
cmake --build "$build" --target tobrin -j "$(nproc)"
# The "," locales the tests build, where the system has none.
locales=$build/locales
mkdir -p "$locales"
for l in de_DE fr_FR; do
  [ -f "$locales/$l.UTF-8/LC_NUMERIC" ] || localedef -i $l -f UTF-8 "$locales/$l.UTF-8"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-orca.XXXXXX")
. tests/xvfb.sh
trap 'stop_xvfb; [ -n "${TOBRIN_KEEP:-}" ] || rm -rf "$work"' EXIT
start_xvfb

# Each step: a name, then xdotool key names, where "click:display" and
# "click:tape" click that control first, and "start" starts the program
# (Orca is running already, as it is for a user). Steps run in order in one
# window, as one user's session.
steps=(
  "start the calculator|start"
  "type 2270,5|2 2 7 0 comma 5"
  "Tab to a key, Shift+Tab back to the display|Tab shift+Tab"
  "flat review: pad minus, the line (pad 8), pad minus|KP_Subtract KP_Up KP_Subtract"
  "+ 1,25 Enter while the display has the focus|plus 1 comma 2 5 Return"
  "Tab to a key, then @ (square root)|Tab at"
  "r (reciprocal)|r"
  "F9 (change sign)|F9"
  "p (pi)|p"
  "% (percent)|percent"
  "* 2 Enter while a key has the focus|asterisk 2 Return"
  "Backspace|BackSpace"
  "a click on the display, Shift+F10, Down, Escape|click:display shift+F10 Down Escape"
  "Ctrl+C on the display|ctrl+c"
  "Delete (ce)|Delete"
  "type 125, Backspace, Backspace|1 2 5 BackSpace BackSpace"
  "a click on the tape's first line|click:tape"
  "Down, Down|Down Down"
  "Up|Up"
  "Shift+Down|shift+Down"
  "Shift+F10, Down, Escape in the tape|shift+F10 Down Escape"
  "Ctrl+End, then Orca's where am I (pad Enter)|ctrl+End KP_Enter"
  "Ctrl+Home, then where am I|ctrl+Home KP_Enter"
  "Escape (c), Ctrl+Z|Escape ctrl+z"
  "c, 5 / 0 Enter, Enter to close the box, 2 Enter|Escape 5 slash 0 Return Return 2 Return"
  "Ctrl+H (hide the tape), Tab through every control|ctrl+h Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab"
)

export HOME=$work/home TOBRIN=$build/app/tobrin LOCALE=$locale LOCPATH_DIR=$locales WORK=$work
export ATSPI_HELPER=$PWD/tests/atspi_bus.sh
mkdir -p "$HOME"
printf '%s\n' "${steps[@]}" >"$work/steps"
dbus-run-session -- bash -c '
  . "$ATSPI_HELPER"
  start_atspi_bus >/dev/null
  bus=$atspi_bus
  LOCPATH=$LOCPATH_DIR LC_ALL=$LOCALE orca -u "$HOME/orca" --debug-file="$WORK/orca.log" \
    >/dev/null 2>&1 &
  orca=$!
  sleep 5  # Orca finds the desktop
  app=""
  while IFS="|" read -r name keys; do
    date +%H:%M:%S.%N >>"$WORK/times"
    case $keys in
      start)
        LOCPATH=$LOCPATH_DIR LC_ALL=$LOCALE QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
          "$TOBRIN" 2>/dev/null &
        app=$!
        window=$(timeout 20 xdotool search --sync --name "^Tobrin v" | head -n 1)
        xdotool windowfocus --sync "$window"
        sleep 3
        continue ;;
      click:display*) xdotool mousemove --window "$window" 50 14 click 1; keys=${keys#click:display} ;;
      click:tape*) xdotool mousemove --window "$window" 160 10 click 1; keys=${keys#click:tape} ;;
    esac
    sleep 0.5
    [ -z "$keys" ] || xdotool key --delay 300 $keys
    sleep 1.5
  done <"$WORK/steps"
  sleep 2  # the last phrases reach the log
  kill $orca $app $bus 2>/dev/null
  sleep 1
  kill -9 $orca $app $bus 2>/dev/null  # Orca may wait on a bus that is going
  wait $orca $app $bus 2>/dev/null
' || true

# The phrases, each under the step during which Orca sent it, and the lines
# it put on the braille display (a line shown again at once counted once).
python3 - "$work/steps" "$work/times" "$work/orca.log" <<'EOF'
import re
import sys

steps = [line.rstrip("\n").split("|")[0] for line in open(sys.argv[1], encoding="utf-8")]
times = [line.strip()[:15] for line in open(sys.argv[2])]
said = [[] for _ in steps]
brailled = [[] for _ in steps]
for line in open(sys.argv[3], encoding="utf-8", errors="replace"):
    m = re.match(r"(\d\d:\d\d:\d\d\.\d+) - (SPEECH OUTPUT|BRAILLE LINE): +'(.*?)' ?(\{|$)", line)
    if not m:
        continue
    index = sum(1 for t in times if t <= m.group(1)[:15]) - 1
    if index < 0:
        continue
    text = m.group(3).strip()
    if m.group(2) == "SPEECH OUTPUT":
        said[index].append(text)
    elif text and (not brailled[index] or brailled[index][-1] != text):
        brailled[index].append(text)
for step, phrases, lines in zip(steps, said, brailled):
    print(f"{step}:")
    print("    " + (" | ".join(phrases) if phrases else "(nothing)"))
    print("    braille: " + (" | ".join(lines) if lines else "(nothing)"))
EOF
