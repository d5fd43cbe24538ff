#!/usr/bin/env bash
# Runs a test program on a virtual X server of its own, with Qt's xcb
# platform, and ends the server by its process id.
# Usage: under_xvfb.sh PROGRAM [ARGUMENT ...]
set -uo pipefail
source "$(dirname "$0")/xvfb.sh"
start_xvfb || exit 1
trap 'kill "$xvfb" 2>/dev/null' EXIT
QT_QPA_PLATFORM=xcb "$@"
