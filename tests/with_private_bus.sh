#!/usr/bin/env bash
# Runs a test program with a D-Bus session bus of its own, whose address it
# finds in TOBRIN_TEST_BUS_ADDRESS, and ends the bus by its process id. The
# bus is this machine's daemon even where the test runs under an emulator.
# Usage: with_private_bus.sh PROGRAM [ARGUMENT ...]
set -uo pipefail
out=$(mktemp "${TMPDIR:-/tmp}/tobrin-bus.XXXXXX") || exit 1
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$out.address" 4>"$out.pid" || exit 1
pid=$(cat "$out.pid")
trap 'kill "$pid" 2>/dev/null; rm -f "$out" "$out.address" "$out.pid"' EXIT
TOBRIN_TEST_BUS_ADDRESS=$(head -n 1 "$out.address") "$@"
