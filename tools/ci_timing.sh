#!/usr/bin/env bash
# Times `make test` as CI runs it: a fresh clone, no compiler cache, one `make test`. Prints each
# phase (each tree's configure and build, the fuzz targets' compile, each test run) with its wall
# time and CPU time (user + system of the phase and everything it ran), then `make test` whole.
# Usage: tools/ci_timing.sh [REPOSITORY] (default: this one, at its HEAD)
#   CORES=0,1 tools/ci_timing.sh    limits `make test` to those cores (taskset), e.g. two of them
#   KEEP=1 tools/ci_timing.sh       keeps the clone and the log (their folder is printed)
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

log=$work/make-test.log
phases=$work/phases
: >"$phases"
start=$(date +%s.%N)
if ! /usr/bin/time -f "%U %S" -o "$work/cpu" "${pin[@]}" make test PHASE_TIMES="$phases" \
     >"$log" 2>&1; then
  tail -40 "$log"
  echo "ci_timing: make test failed (log: $log)" >&2
  exit 1
fi
end=$(date +%s.%N)

echo "make test on a fresh clone of $cloned" \
     "(${CORES:+cores $CORES, }$(nproc) cores visible):"
row() { printf '%-20s wall %7.1f s   cpu %8.1f s\n' "$1" "$2" "$3"; }
while IFS='|' read -r name wall cpu; do
  row "$name" "$wall" "$cpu"
done <"$phases"
row "make test" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" \
    "$(awk '{ print $1 + $2 }' "$work/cpu")"
grep -E "tests passed|tests failed" "$log" || true
if [ -n "${KEEP:-}" ]; then
  echo "clone and log: $work"
fi
