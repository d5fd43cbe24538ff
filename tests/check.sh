# The pass and fail count of the shell tests; source it.
#   check NAME COMMAND...   runs COMMAND; a failure prints NAME and its output
#   pass / fail NAME        count one by hand
#   finish LABEL            prints "LABEL: N passed, M failed", fails if any did
passed=0
failed=0

pass() { passed=$((passed + 1)); }

fail() {
  failed=$((failed + 1))
  echo "FAIL $*"
}

check() {
  local name=$1 out
  shift
  if out=$("$@" 2>&1); then
    pass
  else
    fail "$name"
    [ -n "$out" ] && sed 's/^/  /' <<<"$out"
  fi
  return 0
}

finish() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
