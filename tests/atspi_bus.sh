# Shared by the scripts that run the program with a screen reader's bus;
# source it inside a D-Bus session (dbus-run-session).

# Starts the AT-SPI bus launcher, sets atspi_bus to its process id and
# returns once the bus answers; fails (status 77, the tests' skip) when it
# never does.
start_atspi_bus() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  atspi_bus=$!
  local _
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "SKIP: the AT-SPI bus did not start"
  return 77
}
