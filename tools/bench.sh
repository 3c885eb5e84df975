#!/usr/bin/env bash
# `make bench`: runs every benchmark program of a build (the executables named *_bench). Each
# prints Google Benchmark's table and then its ratio lines against a baseline of the same run.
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
  "$bench" --benchmark_min_time=0.2 || status=1
done
exit $status
