#!/usr/bin/env bash
# An arm64 root of Debian 12's packages, for building and running the whole
# program for ARM64 on this machine: the packages the window and its tests
# need, with everything they depend on, downloaded by a private apt
# configuration (its own state and cache, this machine's Debian sources)
# and unpacked into build/arm64-sysroot/root. Nothing is installed: the
# machine's own package database and its x86-64 Qt stay as they are.
# The root is kept between runs and made again when the list below (or
# this script) changes.
# Usage: scripts/arm64_sysroot.sh   (prints the root's path)
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."

# What the window, its tests and its package need on the target. The
# archive's arm64 builds of these match the x86-64 ones the host tools are.
packages=(
  qt6-base-dev libqt6svg6 qt6-translations-l10n libglib2.0-dev
  libgtest-dev libgmock-dev
  fonts-liberation2 fonts-dejavu-core fontconfig-config
  libc6-dev libstdc++-12-dev
)

top=$PWD/build/arm64-sysroot
root=$top/root
stamp=$top/packages
want=$(printf '%s\n' "${packages[@]}" | sort; sha256sum <"$self")
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && [ -d "$root/usr" ]; then
  echo "$root"
  exit 0
fi

# From nothing: a package left in the cache by another list would be
# unpacked too.
rm -rf "$root" "$stamp" "$top/cache"
mkdir -p "$top/state/lists/partial" "$top/cache/archives/partial" "$root"
: >"$top/state/status"  # nothing is installed in the target: download everything
apt_options=(
  -o "APT::Architecture=arm64" -o "APT::Architectures=arm64"
  -o "Dir::State=$top/state" -o "Dir::State::status=$top/state/status"
  -o "Dir::Cache=$top/cache" -o "Dir::Log=$top/log"
  -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root"
  -o "APT::Install-Recommends=0" -o "Acquire::Languages=none"
)
apt-get "${apt_options[@]}" -qq update >&2
apt-get "${apt_options[@]}" -qq -y --download-only install "${packages[@]}" >&2

# The libraries' symbols and shlibs files, all in one as a package being
# built keeps its own, for dpkg-shlibdeps -S (packaging/shlibs_depends.sh):
# it reads this machine's package database only.
mkdir -p "$root/DEBIAN"
control=$(mktemp -d "${TMPDIR:-/tmp}/arm64-control-XXXXXX")
for deb in "$top"/cache/archives/*.deb; do
  dpkg-deb -x "$deb" "$root"
  rm -rf "${control:?}"/*
  dpkg-deb -e "$deb" "$control"
  for file in shlibs symbols; do
    if [ -f "$control/$file" ]; then cat "$control/$file" >>"$root/DEBIAN/$file"; fi
  done
done
rm -rf "$control"

# Absolute links point into this machine: make them relative to the root.
find "$root" -type l -lname '/*' | while read -r link; do
  target=$(readlink "$link")
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$root$target")" "$link"
done
# What fontconfig-config's installation script links by default (slight
# hinting, no bitmap fonts): without them text is hinted otherwise than on
# an installed system, and lines break elsewhere.
for conf in 10-hinting-slight.conf 70-no-bitmaps.conf; do
  ln -sfn "../../../usr/share/fontconfig/conf.avail/$conf" "$root/etc/fonts/conf.d/$conf"
done
# The target's fontconfig must not write into this machine's font cache:
# qemu-user looks a path up in the root only where the file already is
# there, so a new cache file under /var/cache/fontconfig would land in
# this machine's, under the same names as its own caches. Its system cache
# is a folder of the build tree instead, a path that exists outside the
# root only (the per-user one is set by the tests, XDG_CACHE_HOME).
mkdir -p "$top/fontconfig-cache"
sed -i "s|<cachedir>/var/cache/fontconfig</cachedir>|<cachedir>$top/fontconfig-cache</cachedir>|" \
  "$root/etc/fonts/fonts.conf"
grep -q "<cachedir>$top/fontconfig-cache</cachedir>" "$root/etc/fonts/fonts.conf"

echo "$want" >"$stamp"
echo "$root"
