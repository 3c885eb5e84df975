#!/usr/bin/env bash
# The program's start to the living tank: starts the staged program (as `make run` stages it) on a
# sample aquarium under its own Xvfb, REPETITIONS times (7), and times each start from the launch
# to the first paint of the engine's drawing in the tank picture (LUMARIND_START_TIMING). Each
# repetition also starts a bare Qt window (ui_first_paint_baseline, built by `make bench`) on the
# same server, in turn with the program, as a baseline of the same run. Prints the median of
# each with the spread of its repetitions, then the median of the repetitions' ratios with their
# range, and the machine's load. Usage: tools/start_time.sh [build] [repetitions]
set -euo pipefail
build=${1:-build/release}
repetitions=${2:-7}
stage=$(realpath -m "$build/stage")
engine_folder="$stage/lib/lumarind"
baseline="$build/tests/ui/ui_first_paint_baseline"
[ -x "$baseline" ] || { echo "no $baseline: build it first (make bench)" >&2; exit 1; }
export LUMARIND_SYSTEM_ROOT=${LUMARIND_SYSTEM_ROOT:-$(realpath -m "$build/system-root")}
mkdir -p "$LUMARIND_SYSTEM_ROOT"
cmake --install "$build" --prefix "$stage" >/dev/null
"$engine_folder/lumarind-system-setup" "$engine_folder"
# One sample made now, copied before each start: every start opens the same tank, closed a
# moment ago, so none catches up more time than another.
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
tools/sample_tank/make_sample.sh "$work/made.lmn" content/sample/sample.json \
  "$stage/share/lumarind" "$build/bin/lumarind-sample-tank" "$engine_folder/lumarind-host" \
  >/dev/null

# -noreset: each start follows the end of the one before, which would otherwise reset the server
# and can drop the next start's connection.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# Seconds from the launch of "$@" to the first drawing it reports (a start that waits for
# somebody, such as a question on the screen, is ended after a minute).
time_start() {
  local launched=$EPOCHREALTIME drawn
  drawn=$(LUMARIND_START_TIMING=1 timeout 60 "$@" 2>"$work/stderr" |
          sed -n 's/^first drawing at //p') || true
  if [ -z "$drawn" ]; then
    echo "$* reported no first drawing within a minute:" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  echo "$drawn - $launched" | bc -l
}

program=() base=()
for i in $(seq "$repetitions"); do
  cp "$work/made.lmn" "$work/sample.lmn"
  program+=("$(time_start "$stage/bin/lumarind" "$work/sample.lmn")")
  base+=("$(time_start "$baseline")")
done

# Median, lowest, highest and standard deviation of the numbers given.
summary() {
  printf '%s\n' "$@" | sort -g | awk '
    { v[NR] = $1; sum += $1; sq += $1 * $1 }
    END {
      median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      sd = NR > 1 ? sqrt((sq - sum * sum / NR) / (NR - 1)) : 0
      printf "median %.3f s, range %.3f-%.3f, sd %.3f (%d runs)", median, v[1], v[NR], sd, NR
    }'
}
ratios=()
for i in "${!program[@]}"; do ratios+=("$(echo "${program[$i]} / ${base[$i]}" | bc -l)"); done

echo "start to the living tank   $(summary "${program[@]}")"
echo "bare Qt window             $(summary "${base[@]}")"
printf 'ratio %s\n' "$(summary "${ratios[@]}" | sed 's/ s,/ x,/')"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
