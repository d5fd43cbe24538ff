#!/usr/bin/env bash
# The installed tree and the Debian package, as a user and the archive's
# tools see them.
# Usage: install_test.sh BUILD_DIR install|package VERSION ARCHITECTURE MODULE_DIR
# (MODULE_DIR: where the print module goes, from the prefix)
# TOBRIN_EMULATOR: what runs the installed programs when they are built for
# another machine ("qemu-aarch64 -L ROOT"); empty for this one.
set -uo pipefail
build=$1
what=$2
version=$3
architecture=$4
module_dir=$5
emulator=${TOBRIN_EMULATOR:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
# lintian leaves its ELF cache (mldbm-elf-*) in TMPDIR: keep it in ours.
mkdir "$work/tmp"
export TMPDIR=$work/tmp
. "$(dirname "$0")/check.sh"

expected_files() {
  sed "s|^MODULE_DIR/|$module_dir/|" <<'LIST'
bin/tobrin
bin/tobrin-keys
MODULE_DIR/tobrin-print.so
share/applications/org.tobrin.Tobrin.desktop
share/doc/tobrin/changelog.Debian.gz
share/doc/tobrin/copyright
share/icons/hicolor/128x128/apps/org.tobrin.Tobrin.png
share/icons/hicolor/16x16/apps/org.tobrin.Tobrin.png
share/icons/hicolor/24x24/apps/org.tobrin.Tobrin.png
share/icons/hicolor/256x256/apps/org.tobrin.Tobrin.png
share/icons/hicolor/32x32/apps/org.tobrin.Tobrin.png
share/icons/hicolor/48x48/apps/org.tobrin.Tobrin.png
share/icons/hicolor/64x64/apps/org.tobrin.Tobrin.png
share/icons/hicolor/scalable/apps/org.tobrin.Tobrin.svg
share/man/man1/tobrin-keys.1.gz
share/man/man1/tobrin.1.gz
share/metainfo/org.tobrin.Tobrin.metainfo.xml
LIST
}

if [ "$what" = install ]; then
  DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null
  root=$work/root/usr
  (cd "$root" && find . -type f | sed 's|^\./||' | sort) >"$work/files"
  check "the installed files" diff <(expected_files) "$work/files"
  check "desktop-file-validate" desktop-file-validate "$root/share/applications/org.tobrin.Tobrin.desktop"
  check "appstreamcli validate" appstreamcli validate --no-net \
    "$root/share/metainfo/org.tobrin.Tobrin.metainfo.xml"
  # Pedantic, nothing but the note that the id has capitals (the reverse-DNS
  # id names the application as its menu entry and icon do).
  check "appstreamcli validate --pedantic" bash -c "appstreamcli validate --pedantic --no-net \
    '$root/share/metainfo/org.tobrin.Tobrin.metainfo.xml' 2>/dev/null |
    grep -E '^[EWIP]:' | grep -v 'cid-contains-uppercase-letter' | (! grep .)"
  check "the metadata's licence is MIT, and it names no web address" bash -c "
    grep -q '<project_license>MIT</project_license>' '$root/share/metainfo/org.tobrin.Tobrin.metainfo.xml' &&
    ! grep -q 'https\?://' '$root/share/metainfo/org.tobrin.Tobrin.metainfo.xml'"
  check "the copyright file is machine-readable, MIT" bash -c "
    head -n1 '$root/share/doc/tobrin/copyright' | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
    grep -qx 'License: MIT' '$root/share/doc/tobrin/copyright'"
  check "the installed tobrin-keys --version" \
    bash -c "[ \"\$($emulator '$root/bin/tobrin-keys' --version)\" = 'tobrin-keys $version' ]"
  check "the installed tobrin-keys computes" \
    bash -c "[ \"\$($emulator '$root/bin/tobrin-keys' 7 + 5 =)\" = \"\$(printf 'display: 12\ntape: 7+5=12')\" ]"
  # The program opens its print module by a path from its own folder,
  # written into it at build time (in UTF-16, as a QString literal): the
  # installed tree has the module there.
  check "the installed tobrin finds its print module" bash -c "
    path=\$(strings -e l '$root/bin/tobrin' | grep -m1 '/tobrin-print\\.so\$') &&
    test -f '$root/bin/'\"\$path\""
  check "the 16-pixel icon is 16 pixels" \
    bash -c "file '$root/share/icons/hicolor/16x16/apps/org.tobrin.Tobrin.png' | grep -q '16 x 16'"
  check "the manual page renders" bash -c "man -l '$root/share/man/man1/tobrin-keys.1.gz' | grep -q 'EXIT STATUS'"
  check "the manual page names the window's title" \
    bash -c "man -l '$root/share/man/man1/tobrin.1.gz' | tr -s ' \n' '  ' | grep -q '\"Tobrin v$version\"'"
else
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out-deb" >/dev/null)
  deb=$(ls "$work"/out-deb/tobrin_${version}-1_*.deb 2>/dev/null | head -n 1)
  check "cpack made tobrin_${version}-1_ARCH.deb" test -f "$deb"
  if [ -n "$deb" ]; then
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort >"$work/files"
    check "the package's files" diff <(expected_files) "$work/files"
    depends=$(dpkg-deb -f "$deb" Depends)
    for dep in libqt6widgets6 libqt6printsupport6 libc6 fonts-liberation2 libqt6svg6; do
      check "depends on $dep" grep -q "$dep" <<<"$depends"
    done
    # Native Wayland, where a desktop has no X server, needs Qt's plugin.
    check "recommends qt6-wayland" grep -q qt6-wayland <<<"$(dpkg-deb -f "$deb" Recommends)"
    check "architecture $architecture" test "$(dpkg-deb -f "$deb" Architecture)" = "$architecture"
    check "named for $architecture" test "$(basename "$deb")" = "tobrin_${version}-1_${architecture}.deb"
    check "section math" test "$(dpkg-deb -f "$deb" Section)" = math
    check "priority optional" test "$(dpkg-deb -f "$deb" Priority)" = optional
    # Pedantic, nothing but the first upload's closing no bug report.
    check "lintian -I --pedantic" bash -c "lintian -I --pedantic '$deb' 2>/dev/null |
      grep -v 'initial-upload-closes-no-bugs' | (! grep .)"
    check "no homepage unless one is configured" bash -c "[ -z \"\$(dpkg-deb -f '$deb' Homepage)\" ]"
  fi
fi

finish "$what"
