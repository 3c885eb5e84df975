#!/usr/bin/env bash
# Runs one phase of `make test` and adds the line "NAME|WALL|CPU" to FILE, in seconds; CPU is the
# user and system time of the command and of everything it waited for (compilers, tests). The
# table of tools/ci_timing.sh.
# Usage: tools/phase_time.sh FILE NAME COMMAND ...
set -uo pipefail
file=$1 name=$2
shift 2
start=$(date +%s.%N)
"$@"
status=$?
end=$(date +%s.%N)
# `times` prints the shell's own times, then its children's: "0m12.345s 0m1.234s" (run in this
# shell, not in a subshell that has no children).
times_file=$(mktemp)
times >"$times_file"
cpu=$(awk 'NR == 2 { for (i = 1; i <= 2; ++i) { split($i, t, /[ms]/); sum += 60 * t[1] + t[2] }
                     print sum }' "$times_file")
rm -f "$times_file"
wall=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
echo "$name|$wall|$cpu" >>"$file"
exit $status
