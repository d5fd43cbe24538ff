#!/usr/bin/env bash
# The Depends of programs built for another machine, worked out by
# dpkg-shlibdeps from the symbols and shlibs files of the target's packages
# in ROOT (scripts/arm64_sysroot.sh gathers them in ROOT/DEBIAN, as a
# package being built keeps its own): on its own, dpkg-shlibdeps reads this
# machine's package database only. Prints "libc6 (>= 2.34), ...".
# Usage: shlibs_depends.sh ROOT MULTIARCH PROGRAM...
set -euo pipefail
root=$(realpath "$1")
multiarch=$2
shift 2
programs=()
for program in "$@"; do programs+=("$(realpath "$program")"); done
work=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-shlibs-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/debian"
printf 'Source: tobrin\n\nPackage: tobrin\nArchitecture: any\n' >"$work/debian/control"
# The programs are not in a package's folder: that warning is expected.
(cd "$work" && dpkg-shlibdeps -O -S"$root" -l"$root/usr/lib/$multiarch" -l"$root/lib/$multiarch" \
  "${programs[@]}" 2>/dev/null) | sed -n 's/^shlibs:Depends=//p' | grep .
