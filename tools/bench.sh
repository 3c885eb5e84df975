#!/usr/bin/env bash
# `make bench`: runs every benchmark program of a build (the executables named *_bench). Each runs
# its benchmarks BENCH_REPETITIONS times (5), the repetitions of a program's benchmarks in random
# order, so that a disk's or the machine's spell of slowness falls on all of them alike; it prints
# each benchmark's median with the spread of its repetitions (standard deviation, coefficient of
# variation), then its ratio lines against a baseline of the same run: the median of the
# repetitions' ratios with their range. Last, tools/start_time.sh times the program's start to
# the living tank against a bare Qt window (built by `make bench` with the program).
set -euo pipefail
build=${1:-build/release}
mapfile -t benches < <(find "$build/tests" -type f -executable -name '*_bench' | sort)
if [ ${#benches[@]} -eq 0 ]; then
  echo "no benchmarks in $build/tests: build first (make build)" >&2
  exit 1
fi
status=0
for bench in "${benches[@]}"; do
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.2 --benchmark_repetitions="${BENCH_REPETITIONS:-5}" \
           --benchmark_enable_random_interleaving=true || status=1
done
echo "== start_time"
tools/start_time.sh "$build" "${BENCH_START_REPETITIONS:-7}" | tail -4 || status=1
exit $status
