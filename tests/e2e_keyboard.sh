#!/usr/bin/env bash
# End to end: the real program on its own Xvfb display, driven by real key
# events from xdotool; the display and the tape are read back from outside
# the process through the clipboard (xclip).
# Usage: e2e_keyboard.sh PATH/TO/tobrin
set -uo pipefail
tobrin=$1

. "$(dirname "$0")/xvfb.sh"
title=$(title_pattern "$tobrin")
xvfb=""
app=""
xkbdir=""
errors=$(mktemp "${TMPDIR:-/tmp}/tobrin-e2e.XXXXXX")  # the program's messages
# xclip keeps serving the clipboard in the background until another client
# takes it over; ending the server ends those processes too.
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  stop_xvfb
  [ -n "$xkbdir" ] && rm -rf "$xkbdir"
  rm -f "$errors"
  wait 2>/dev/null
}
trap cleanup EXIT

start_server() {  # [xkbdir]
  if [ -n "$app" ]; then kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; app=""; fi
  stop_xvfb
  start_xvfb ${1:+-xkbdir "$1"} || exit 1
}

# Starts the server again with a layout as its own (layout_xkbdir).
use_layout() {
  [ -n "$xkbdir" ] && rm -rf "$xkbdir"
  xkbdir=$(layout_xkbdir "$1") || exit 1
  start_server "$xkbdir"
  # The US map's "1" key is a plain two-level key; none of the others' is.
  if xkbcomp "$DISPLAY" - 2>/dev/null | grep -q 'key <AE01> { *\[ *1, *exclam *\] };'; then
    fail "the server did not start with the $1 layout"
  fi
}

start_server
window=""
app_env=()  # more environment for the program: a locale
# (Re)starts the program, so that it reads the server's current layout.
# A connection made while the server is still closing the program just
# ended is now and then refused (about one start in forty here); the program
# then ends at once with status 1 ("cannot open the display"), and only then
# is it started again.
start_app() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; fi
  window=""
  local status=""
  for _ in 1 2 3; do
    env "${app_env[@]}" QT_QPA_PLATFORM=xcb "$tobrin" 2>"$errors" &
    app=$!
    # Polled every 50 ms (xdotool's own --sync waits half a second a try),
    # given up after 20 s.
    for _ in $(seq 400); do
      window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
      [ -n "$window" ] && break 2
      kill -0 "$app" 2>/dev/null || break
      sleep 0.05
    done
    kill -0 "$app" 2>/dev/null && break
    # Status 1: the display could not be opened (said in the locale's
    # language, so the status is what is read).
    status=0
    wait "$app" 2>/dev/null || status=$?
    app=""
    # Under qemu-user a start once ended without a word and without its
    # window (one start in about seventy seen here, never on this machine's
    # own build): there such a start is tried again, and said.
    if [ -n "${TOBRIN_EMULATOR:-}" ] && [ "$status" -ne 1 ]; then
      echo "note: the program ended with status $status before its window appeared, under $TOBRIN_EMULATOR; starting it again"
      sleep 0.2
      continue
    fi
    [ "$status" -eq 1 ] || break
    sleep 0.2
  done
  if [ -z "$window" ]; then
    echo "the window did not appear${status:+ (the program ended with status $status)}:"
    cat "$errors"
    exit 1
  fi
  xdotool windowfocus --sync "$window"
}

. "$(dirname "$0")/check.sh"

# Clicks a control (client coordinates), selects all of its text, copies it
# and prints what the clipboard then holds.
read_control() {
  xclip -display "$DISPLAY" -selection clipboard -i /dev/null >/dev/null 2>&1
  xdotool mousemove --window "$window" "$1" "$2" click 1 key ctrl+a ctrl+c
  # The copy lands once the program has handled the keys. An empty control
  # copies nothing, so an empty clipboard is believed only after 0.2 s.
  local got=""
  local until=$(( ${EPOCHREALTIME/./} + 200000 ))
  while :; do
    got=$(xclip -display "$DISPLAY" -selection clipboard -o 2>/dev/null)
    [ -n "$got" ] || (( ${EPOCHREALTIME/./} > until )) && break
    sleep 0.02
  done
  printf '%s' "$got"
}

expect() {  # name, x, y, expected text
  local got=""
  for _ in $(seq 25); do
    got=$(read_control "$2" "$3")
    [ "$got" = "$4" ] && break
    sleep 0.2
  done
  if [ "$got" = "$4" ]; then pass; else fail "$1: expected '$4', got '$got'"; fi
}

display_x=50 display_y=14 tape_x=170 tape_y=60

# A message box of the program's own (a fault, a refused paste): its window
# id in $box once it is shown.
box=""
wait_for_box() {
  box=""
  for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | grep -vx "$window" | head -n 1)
    [ -n "$box" ] && return 0
    sleep 0.1
  done
  return 1
}
close_box() {
  xdotool windowfocus --sync "$box" key Return
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$title" 2>/dev/null | grep -qvx "$window" || break
    sleep 0.1
  done
}

# Each scenario below starts a fresh window, so that none depends on what
# an earlier one left behind.

start_app
xdotool type --delay 30 12
xdotool key shift+8
xdotool type 3
xdotool key Return
expect "display after 12*3 Return" $display_x $display_y "36"
expect "tape after 12*3 Return" $tape_x $tape_y "12*3=36"
# The tape has the focus now: Enter still means "=", once.
xdotool key Return
expect "display after a second Return" $display_x $display_y "108"
expect "tape after a second Return" $tape_x $tape_y "$(printf '12*3=36\n36*3=108')"

# Backspace corrects the entry and keeps the tape; Escape clears both.
start_app
xdotool key --delay 30 1 2 asterisk 3 Return 4 5 BackSpace
expect "display after BackSpace" $display_x $display_y "4"
expect "tape after BackSpace" $tape_x $tape_y "12*3=36"
xdotool key Escape
expect "display after Escape" $display_x $display_y ""
expect "tape after Escape" $tape_x $tape_y ""

# The bookkeeper's receipts: a doubled "+" keeps the running total, and
# Backspace takes back the last digit typed (104.98 -> 104.99).
start_app
xdotool key --delay 30 1 2 period 4 9 plus 3 period 0 5 Return plus 2 7 period 8 0 Return \
  plus plus 1 0 4 period 9 8 BackSpace 9 Return
expect "display after the receipts" $display_x $display_y "148.33"
expect "tape after the receipts" $tape_x $tape_y \
  "$(printf '12.49+3.05=15.54\n15.54+27.8=43.34\n43.34+104.99=148.33')"

# The main keyboard's point, as on a laptop without a numeric pad, and the
# clipboard: Ctrl+C copies the display, Ctrl+V pastes a number or says why not.
start_app
xdotool key --delay 30 1 2 period 9 9 plus 7 period 5 Return
expect "display after 12.99+7.5 Return" $display_x $display_y "20.49"
expect "tape after 12.99+7.5 Return" $tape_x $tape_y "12.99+7.5=20.49"
# Ctrl+C with nothing selected (a click in the display leaves no selection)
# copies the display; Ctrl+V enters a number from the clipboard.
xdotool mousemove --window "$window" $display_x $display_y click 1 key ctrl+c
copied=""
for _ in $(seq 25); do
  copied=$(xclip -display "$DISPLAY" -selection clipboard -o 2>/dev/null)
  [ "$copied" = "20.49" ] && break
  sleep 0.2
done
if [ "$copied" = "20.49" ]; then pass; else fail "Ctrl+C with nothing selected: got '$copied'"; fi
printf '9.99E4000\n' | xclip -display "$DISPLAY" -selection clipboard -i
xdotool key --delay 30 ctrl+v asterisk 1 0 Return
expect "display after pasting 9.99E4000, *10" $display_x $display_y "9.99E4001"

# A clipboard that holds no number: a notice says so, and nothing changes.
printf '12,50 EUR\n' | xclip -display "$DISPLAY" -selection clipboard -i
xdotool key --delay 30 ctrl+v
if wait_for_box; then pass; close_box; else fail "no notice after pasting a text that is not a number"; fi
expect "display after a refused paste" $display_x $display_y "9.99E4001"

# The window's class is the one the menu entry names (StartupWMClass).
check "the window's class is Tobrin" bash -c "xdotool search --class '^Tobrin\$' | grep -qx '$window'"

# Shift+5 is "%", and the main keyboard's "/"; division by zero is a box
# that leaves the display and the tape as they were.
start_app
xdotool key --delay 30 2 0 0 asterisk 1 5 percent Return
expect "display after 200*15% Return" $display_x $display_y "30"
expect "tape after 200*15% Return" $tape_x $tape_y "200*0.15=30"

# Division by zero: a message box, and the display and the tape stay.
xdotool key --delay 30 5 slash 0 Return
if wait_for_box; then pass; close_box; else fail "no message box after 5/0 Return"; fi
expect "display after 5/0 Return" $display_x $display_y "0"
expect "tape after 5/0 Return" $tape_x $tape_y "200*0.15=30"

# The numeric pad.
start_app
xdotool key KP_5 KP_Add KP_2 KP_Enter
expect "display after pad 5+2 Enter" $display_x $display_y "7"
expect "tape after the numeric pad" $tape_x $tape_y "5+2=7"

# Other layouts: xdotool presses the key that types each named character on
# the layout now set, with Shift where the layout needs it.
try_layout() {  # layout, keys, expected display, expected tape
  use_layout "$1"
  start_app
  xdotool key --delay 30 $2
  expect "display on $1 after $2" $display_x $display_y "$3"
  expect "tape on $1 after $2" $tape_x $tape_y "$4"
}
# AZERTY: the digit row types "&", "(", "_" and "é" unshifted, and "-" on
# the 6 key; digits come with Shift.
try_layout fr "ampersand parenleft underscore minus eacute equal asterisk 3 Return" \
  "468" "$(printf '158-2=156\n156*3=468')"
# QWERTZ: "(" and ")" are Shift+8 and Shift+9, "=" is Shift+0, "*" Shift++,
# "/" is Shift+7.
try_layout de "parenleft parenright plus 1 equal asterisk 2 KP_Enter slash 4 Return" \
  "45" "$(printf '89+1=90\n90*2=180\n180/4=45')"
# UK: Shift+2 types a double quote and Shift+3 a pound sign.
try_layout gb "quotedbl sterling asterisk 2 Return" "46" "23*2=46"
# "," locales: "." and "," both press the point key, which writes ",". The
# "." typed on AZERTY (Shift+;) was taken for grouping and dropped: 12.5*2
# gave 250. TOBRIN_LOCPATH holds the locales where the system has none.
app_env=(LC_ALL=fr_FR.UTF-8 ${TOBRIN_LOCPATH:+LOCPATH=$TOBRIN_LOCPATH})
try_layout fr "1 2 period 5 asterisk 2 Return" "25" "12,5*2=25"
app_env=(LC_ALL=de_DE.UTF-8 ${TOBRIN_LOCPATH:+LOCPATH=$TOBRIN_LOCPATH})
try_layout de "1 2 period 5 plus 1 comma 5 Return" "14" "12,5+1,5=14"
# An amount grouped as it is written: the "." before three digits and a ","
# grouped thousands (it became the point, and the "," was dropped:
# 1,23456+2,34567=3,58023).
try_layout de "1 period 2 3 4 comma 5 6 plus 2 period 3 4 5 comma 6 7 Return" "3580,23" \
  "1234,56+2345,67=3580,23"

finish "e2e keyboard"
