#!/usr/bin/env bash
# Times `make test` as CI runs it: a fresh clone, no compiler cache, then the release build, the
# ThreadSanitizer build and the tests, each with its wall time and CPU time (user + system).
# Usage: tools/ci_timing.sh [REPOSITORY] (default: this one, at its HEAD)
#   CORES=0,1 tools/ci_timing.sh    limits every phase to those cores (taskset), e.g. two of them
#   KEEP=1 tools/ci_timing.sh       keeps the clone and the phase logs (their folder is printed)
set -euo pipefail
source_repo=$(realpath "${1:-$(dirname "$0")/..}")
work=$(mktemp -d "${TMPDIR:-/tmp}/lumarind-ci-timing.XXXXXX")
if [ -z "${KEEP:-}" ]; then
  trap 'rm -rf "$work"' EXIT
fi
git clone -q "$source_repo" "$work/clone"
cd "$work/clone"
# The commit that was cloned: the source repository's HEAD may move while the run goes on.
cloned=$(git rev-parse --short HEAD)
# A cold build, as on a new machine: no compiler cache.
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
pin=()
if [ -n "${CORES:-}" ]; then
  pin=(taskset -c "$CORES")
fi

total_wall=0
total_cpu=0
report=()
phase() {
  local name=$1 log=$work/$2.log
  shift 2
  local start end
  start=$(date +%s.%N)
  if ! /usr/bin/time -f "%U %S" -o "$work/cpu" "${pin[@]}" "$@" >"$log" 2>&1; then
    tail -40 "$log"
    echo "ci_timing: $name failed (log: $log)" >&2
    exit 1
  fi
  end=$(date +%s.%N)
  local wall cpu
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')
  cpu=$(awk '{print $1 + $2}' "$work/cpu")
  total_wall=$(awk -v a="$total_wall" -v b="$wall" 'BEGIN {print a + b}')
  total_cpu=$(awk -v a="$total_cpu" -v b="$cpu" 'BEGIN {print a + b}')
  report+=("$(printf '%-18s wall %7.1f s   cpu %8.1f s' "$name" "$wall" "$cpu")")
}

phase "release build" release make build
phase "sanitizer build" tsan make build-tsan
phase "tests" tests make test

echo "make test on a fresh clone of $cloned" \
     "(${CORES:+cores $CORES, }$(nproc) cores visible):"
printf '%s\n' "${report[@]}"
printf '%-18s wall %7.1f s   cpu %8.1f s\n' "total" "$total_wall" "$total_cpu"
grep -E "tests passed|tests failed" "$work/tests.log" || true
if [ -n "${KEEP:-}" ]; then
  echo "clone and logs: $work"
fi
