#!/usr/bin/env bash
# Every text the window shows or speaks has a finished translation in every
# language: each .ts file is brought up to date with the code in a copy (as
# the update_translations target would) and must then hold no unfinished
# message.
# Usage: translations_check.sh LUPDATE TS_FILE... -- [-I DIR] SOURCE...
set -uo pipefail
lupdate=$1; shift
ts=()
while [ "$1" != "--" ]; do ts+=("$1"); shift; done
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-ts.XXXXXX")
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/check.sh"
for file in "${ts[@]}"; do
  copy="$work/$(basename "$file")"
  cp "$file" "$copy"
  if ! "$lupdate" -silent -no-obsolete -locations none "$@" -ts "$copy" >"$work/log" 2>&1; then
    fail "lupdate on $file:"; cat "$work/log"; continue
  fi
  if ! cmp -s "$file" "$copy"; then
    fail "$file is not up to date with the code (run the update_translations target):"
    diff "$file" "$copy" | head -n 20
  fi
  unfinished=$(grep -c 'type="unfinished"' "$copy")
  if [ "$unfinished" -ne 0 ]; then
    fail "$file: $unfinished unfinished translations:"
    grep -B3 'type="unfinished"' "$copy" | grep '<source>' | head -n 20
  else
    pass
  fi
done
finish translations
