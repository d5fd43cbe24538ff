# Shared by the scripts that give the program a D-Bus session bus of its
# own, as a desktop has; source it.

# Starts the bus and exports DBUS_SESSION_BUS_ADDRESS for it.
start_session_bus() {
  session_bus=$(mktemp "${TMPDIR:-/tmp}/tobrin-bus.XXXXXX") || return 1
  dbus-daemon --session --fork --print-address=3 --print-pid=4 \
    3>"$session_bus.address" 4>"$session_bus.pid" || return 1
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$session_bus.address")
  export DBUS_SESSION_BUS_ADDRESS
}

# Ends the bus by its process id; nothing when none was started.
stop_session_bus() {
  [ -n "${session_bus:-}" ] || return 0
  kill "$(cat "$session_bus.pid")" 2>/dev/null
  rm -f "$session_bus" "$session_bus.address" "$session_bus.pid"
  session_bus=""
}
