# Sourced by the shell tests of lumarind-host: `expect` counts a command whose exit status or
# output is not the one wanted in `failures`, and keeps the command's output in `last`.

failures=0

# expect EXIT PHRASE COMMAND...: runs COMMAND; its exit status must be EXIT and its output (both
# streams) must hold PHRASE.
expect() {
  local want=$1 phrase=$2
  shift 2
  local out status
  out=$("$@" 2>&1)
  status=$?
  if [ "$status" != "$want" ] || [[ $out != *"$phrase"* ]]; then
    echo "FAILED: $* -> exit $status (wanted $want), wanted \"$phrase\" in:"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
  last=$out
}
