#!/usr/bin/env bash
# Builds the Debian package of Tobrin and prints the path of the .deb.
# Install it with: sudo apt install ./tobrin_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh >&2
cmake --preset release >/dev/null
cmake --build build/release -j "$(nproc)" >&2
(cd build/release && cpack -G DEB >&2)
ls "$PWD"/build/release/tobrin_*.deb
