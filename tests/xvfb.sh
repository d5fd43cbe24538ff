# Shared by the scripts that run the real program on a virtual X server;
# source it.

# Starts Xvfb with any further arguments on a display number that the server
# picks itself (-displayfd), so that it can never be confused with another
# server on this machine. Sets DISPLAY, and xvfb to the server's process id,
# and returns once the server accepts connections (it writes the number only
# then), or fails after 20 seconds.
start_xvfb() {
  local ready
  ready=$(mktemp "${TMPDIR:-/tmp}/xvfb-display.XXXXXX") || return 1
  Xvfb -displayfd 3 "$@" -screen 0 640x400x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
  xvfb=$!
  local number=""
  for _ in $(seq 400); do
    # The number is complete once its line end is there.
    if [ "$(wc -l <"$ready")" -ge 1 ]; then number=$(tr -dc 0-9 <"$ready"); break; fi
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$ready"
  if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    kill "$xvfb" 2>/dev/null
    return 1
  fi
  export DISPLAY=:$number
}

# The window's title as an anchored pattern for xdotool search --name, from
# the program's own --version ("tobrin 1.1" -> "^Tobrin v1\.1$"), so that
# the version is written in one place only.
title_pattern() {  # PATH/TO/tobrin
  local version
  version=$("$1" --version | awk '{print $2}')
  printf '^Tobrin v%s$' "${version//./\\.}"
}

# Ends the server start_xvfb started, and waits for it.
stop_xvfb() {
  if [ -n "${xvfb:-}" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=""
  fi
}

# Makes a copy of the XKB data whose default "us" symbols are LAYOUT's, for
# a server started with -xkbdir on it, and prints its folder (the caller
# removes it). setxkbmap cannot switch the layout: Debian 12's Xvfb (since
# its 2026 XKB security fixes) takes the new layout's names but keeps the US
# keys, and xdotool then types through the US map.
layout_xkbdir() {  # LAYOUT
  local dir data=/usr/share/X11/xkb
  dir=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-xkb.XXXXXX") || return 1
  # One ln for the lot: a process for each of the hundreds of entries took
  # seconds.
  ln -s "$data"/* "$dir/"
  rm "$dir/symbols"
  mkdir "$dir/symbols"
  ln -s "$data"/symbols/* "$dir/symbols/"
  rm "$dir/symbols/us"
  printf 'default partial alphanumeric_keys\nxkb_symbols "basic" { include "%s(basic)" };\n' \
    "$1" >"$dir/symbols/us"
  echo "$dir"
}
