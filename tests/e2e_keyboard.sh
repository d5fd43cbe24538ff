#!/usr/bin/env bash
# End to end: the real program on its own Xvfb display, driven by real key
# events from xdotool; the display and the tape are read back from outside
# the process through the clipboard (xclip).
# Usage: e2e_keyboard.sh PATH/TO/tobrin
set -uo pipefail
tobrin=$1

for n in $(seq 91 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=:$n; break; fi
done
export DISPLAY=$display
Xvfb "$DISPLAY" -screen 0 640x400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  pkill -f "xclip.*-display $DISPLAY" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done

QT_QPA_PLATFORM=xcb "$tobrin" 2>/dev/null &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tobrin v1\.1$' | head -n 1)
if [ -z "$window" ]; then echo "the window did not appear"; exit 1; fi
xdotool windowfocus --sync "$window"

passed=0
failed=0

# Clicks a control (client coordinates), selects all of its text, copies it
# and prints what the clipboard then holds.
read_control() {
  xclip -display "$DISPLAY" -selection clipboard -i /dev/null >/dev/null 2>&1
  xdotool mousemove --window "$window" "$1" "$2" click 1
  xdotool key ctrl+a ctrl+c
  sleep 0.2
  xclip -display "$DISPLAY" -selection clipboard -o 2>/dev/null
}

expect() {  # name, x, y, expected text
  local got=""
  for _ in $(seq 25); do
    got=$(read_control "$2" "$3")
    [ "$got" = "$4" ] && break
    sleep 0.2
  done
  if [ "$got" = "$4" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $1: expected '$4', got '$got'"
  fi
}

display_x=50 display_y=14 tape_x=170 tape_y=60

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

xdotool key BackSpace
expect "display after BackSpace" $display_x $display_y ""
expect "tape after BackSpace" $tape_x $tape_y ""

# Shift with the other digit keys enters the digit; Shift+= is "+".
xdotool key shift+5 KP_Add KP_2 KP_Enter
expect "display after %, pad +, pad 2, pad Enter" $display_x $display_y "7"
expect "tape after the numeric pad" $tape_x $tape_y "5+2=7"

echo "e2e keyboard: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
