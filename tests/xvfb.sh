# Shared by the scripts that run the real program on a virtual X server;
# source it.

# Sets DISPLAY to the first display from :FIRST to :LAST that no server holds.
pick_display() {
  local n
  for n in $(seq "$1" "$2"); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      export DISPLAY=:$n
      return 0
    fi
  done
  echo "no free X display from :$1 to :$2" >&2
  return 1
}

# Starts Xvfb on $DISPLAY with any further arguments, sets xvfb to its pid
# and returns once the server answers.
start_xvfb() {
  Xvfb "$DISPLAY" "$@" -screen 0 640x400x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    xdotool getmouselocation >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "Xvfb did not start on $DISPLAY" >&2
  return 1
}
