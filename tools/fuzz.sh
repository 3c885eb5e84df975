#!/usr/bin/env bash
# `make fuzz`: runs each libFuzzer target of the fuzz tree for a given time, one after another,
# each on a corpus of its own that grows from run to run, and prints a table of what each did.
#   fuzz.sh RELEASE_BUILD FUZZ_BUILD SECONDS [TARGET...]   (default: every target)
# SECONDS is CPU time (user and system, of all the target's processes together): on a loaded
# machine a run takes longer but does the same amount of work.
# The seeds are the release's data files (the shipped items, fish types, backdrops), the old
# files and installations that RELEASE_BUILD/tests/fuzz_seeds writes, a few wave and settings
# files and folder lists, and the aquariums found in FUZZ_BUILD/tank-seeds: fuzz_tank_seed.sh
# puts a stocked one there (clutches, young fish, special objects, imported decor); more may be
# put there by hand. A finding (a crash, a leak or undefined behaviour) is saved in
# FUZZ_BUILD/findings/TARGET/; its log is in FUZZ_BUILD/logs/TARGET.log. Exit status 1 when any
# target found something.
# Each seed is offered to a corpus once (FUZZ_BUILD/corpus-TARGET.seeded lists those offered), so
# that a minimised corpus stays small. In the environment:
#   FUZZ_MERGE=1  first minimises each corpus (libFuzzer's -merge=1 into a fresh folder, which
#                 then replaces it): the inputs that add no coverage go, and every later run
#                 replays only what is left. Its log is FUZZ_BUILD/logs/TARGET-merge.log.
#   FUZZ_FORKS=N  fuzzes (and minimises) each target in N processes that share its corpus
#                 (libFuzzer's -fork=N), which share its CPU time.
set -euo pipefail
release=${1:?usage: fuzz.sh RELEASE_BUILD FUZZ_BUILD SECONDS [TARGET...]}
fuzz=${2:?usage: fuzz.sh RELEASE_BUILD FUZZ_BUILD SECONDS [TARGET...]}
seconds=${3:?usage: fuzz.sh RELEASE_BUILD FUZZ_BUILD SECONDS [TARGET...]}
shift 3
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
  targets=(res_open picture riff_wave bitmap item_import old_file installation settings folder_list)
data=$release/data

# The targets that write and sync files for every input run thirty times faster on a memory
# file system.
export TMPDIR=/dev/shm/lumarind-fuzz-$$
mkdir -p "$TMPDIR"
trap 'rm -rf "$TMPDIR"' EXIT
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ALSOFT_DRIVERS=null LUMARIND_FUZZ_DATA=$PWD/$data
export LUMARIND_FUZZ_UPDATER_REZ=$PWD/$fuzz/Updater.rez

# seed CORPUS FILE...: copies the files into the corpus under names of their content, each only
# the first time it is offered: a second run adds nothing twice, and a seed that minimising took
# out (it added nothing) is not put back.
seed() {
  local corpus=$1 file name
  shift
  mkdir -p "$corpus"
  touch "$corpus.seeded"
  for file in "$@"; do
    [ -f "$file" ] || continue
    name=seed-$(sha1sum <"$file" | cut -c1-16)
    grep -qxF "$name" "$corpus.seeded" && continue
    cp "$file" "$corpus/$name"
    echo "$name" >>"$corpus.seeded"
  done
  return 0
}

# cpu_ticks GROUP: the clock ticks of user and system time used by the processes of a process
# group, with those of their children that have ended.
cpu_ticks() {
  cat /proc/[0-9]*/stat 2>/dev/null | sed 's/.*) //' |
    awk -v group="$1" '$3 == group { ticks += $12 + $13 + $14 + $15 } END { print ticks + 0 }'
}

# run_for_cpu SECONDS COMMAND...: runs the command in a process group of its own and interrupts
# the group (SIGINT, on which libFuzzer prints its statistics and stops) once it has used SECONDS
# of CPU time.
run_for_cpu() {
  local budget=$(($1 * $(getconf CLK_TCK))) pid
  shift
  setsid "$@" &
  pid=$!
  while [ -e "/proc/$pid" ] && [ "$(sed 's/.*) //' "/proc/$pid/stat" | cut -d' ' -f1)" != Z ]; do
    if [ "$(cpu_ticks "$pid")" -ge "$budget" ]; then
      kill -INT -- "-$pid" 2>/dev/null || true
      break
    fi
    sleep 2
  done
  wait "$pid" || true
}

# minimise TARGET CORPUS LOG: replaces the corpus by the smallest part of it that keeps its
# coverage, and prints the corpus before and after (files, kilobytes). With FUZZ_FORKS=N the
# corpus is first cut into N shares minimised side by side, then what is left of them together.
minimise() {
  local target=$1 corpus=$2 log=$3 fresh=$2.merging shares=${FUZZ_FORKS:-1} i file
  local program=$fuzz/fuzz/fuzz_$target before after
  before="$(find "$corpus" -type f | wc -l) files, $(du -sk "$corpus" | cut -f1) KB"
  rm -rf "$fresh" "$corpus".share-*
  mkdir -p "$fresh"
  local inputs=("$corpus")
  if [ "$shares" -gt 1 ]; then
    i=0
    for file in "$corpus"/*; do
      mkdir -p "$corpus.share-$((i % shares))/in"
      ln "$file" "$corpus.share-$((i % shares))/in/"
      i=$((i + 1))
    done
    inputs=()
    for ((i = 0; i < shares; i++)); do
      [ -d "$corpus.share-$i/in" ] || continue
      mkdir -p "$corpus.share-$i/out"
      nice "$program" -merge=1 "$corpus.share-$i/out" "$corpus.share-$i/in" >"$log.$i" 2>&1 &
      inputs+=("$corpus.share-$i/out")
    done
    wait
  fi
  if ! nice "$program" -merge=1 "$fresh" "${inputs[@]}" >"$log" 2>&1; then
    echo "fuzz.sh: minimising $target failed, its corpus is kept (see $log)" >&2
    rm -rf "$fresh" "$corpus".share-*
    return 0
  fi
  rm -rf "$corpus" "$corpus".share-*
  mv "$fresh" "$corpus"
  after="$(find "$corpus" -type f | wc -l) files, $(du -sk "$corpus" | cut -f1) KB"
  echo "$target corpus minimised: $before -> $after"
}

"$release/tests/fuzz_seeds" "$fuzz" >/dev/null
"$(dirname "$0")/fuzz_tank_seed.sh" "$release" "$fuzz/tank-seeds"
mapfile -t items < <(find "$data" -path "$data/pictures" -prune -o -type f \
                       \( -name '*.fsh' -o -name '*.fd' -o -name '*.med' -o -name '*.plt' \
                          -o -name '*.acc' -o -name '*.grv' -o -name '*.fty' \) -print)
mapfile -t tanks < <(find "$fuzz/tank-seeds" -type f 2>/dev/null)
mapfile -t bitmaps < <(find "$data" -name '*.bmp')
waves=$TMPDIR/waves
mkdir -p "$waves"
python3 - "$waves" <<'EOF'
import math, sys, wave
for name, channels, width, rate in (("mono8", 1, 1, 11025), ("stereo16", 2, 2, 22050)):
    with wave.open(f"{sys.argv[1]}/{name}.wav", "wb") as w:
        w.setnchannels(channels); w.setsampwidth(width); w.setframerate(rate)
        frames = bytearray()
        for i in range(400):
            v = math.sin(i / 6.0)
            sample = (int(128 + 100 * v).to_bytes(1, "little") if width == 1
                      else int(12000 * v).to_bytes(2, "little", signed=True))
            frames += sample * channels
        w.writeframes(bytes(frames))
EOF
# Settings files as the program, the installer and the upgrade write them, and one by hand.
settings=$TMPDIR/settings
mkdir -p "$settings"
printf '%s\n' '# Lumarind settings. Bytes shown as %XX; edit only while no program runs.' '' \
  '[Software\VB and VBA Program Settings\Lumarind\Lumarind.exe]' \
  'Path=text:/opt/lumarind;/opt/lumarind/program' 'Version=number:1700' '' \
  '[SOFTWARE\Vantrel\LUMARIND\1.5\UPDATER]' 'HDPathForRez=text:/srv/a%3B;/srv/b' \
  'PathForRez=text:Q:%5C' >"$settings/stores.txt"
printf '# by hand\r\n[Key\\Sub%%5D]\r\nName%%3D=text:%%E6%%97%%A5 \x82\xa0\r\n%%23=number:0\r\n' \
  >"$settings/by-hand.txt"
# Folder lists naming the folders of the tree fuzz_folder_list lays out (relative to it), among
# them those whose "Updater.rez" path is 255 and 256 bytes long.
lists=$TMPDIR/lists
mkdir -p "$lists"
edge=edge/$(printf 'l%.0s' $(seq 238))
printf 'c;a;d' >"$lists/plain"
printf ';b;;e/;' >"$lists/empty-entries"
printf 'h;x y;f/g/empty;./f//g' >"$lists/paths"
printf '%s' "/;${edge}l;$edge;semi%3B;." >"$lists/edges"

printf '%-12s %10s %8s %8s %8s %8s  %s\n' target executions cov ft corpus cpu_s findings
status=0
for target in "${targets[@]}"; do
  corpus=$fuzz/corpus-$target findings=$fuzz/findings/$target log=$fuzz/logs/$target.log
  case $target in
    res_open) seed "$corpus" "${items[@]}" "${tanks[@]}" "$data"/*.rez ;;
    item_import) seed "$corpus" "${items[@]}" "${tanks[@]}" ;;
    picture | bitmap) seed "$corpus" "${bitmaps[@]}" ;;
    riff_wave) seed "$corpus" "$waves"/*.wav ;;
    old_file) seed "$corpus" "$fuzz"/corpus-old/* "${items[@]}" "${tanks[@]}" ;;
    # The folders fuzz_seeds wrote, as files (settings, a zero byte, the program file); an item
    # or a tank there is a program file after a short settings text.
    installation) seed "$corpus" "${items[@]}" "${tanks[@]}" ;;
    settings) seed "$corpus" "$settings"/* ;;
    folder_list) seed "$corpus" "$lists"/* ;;
  esac
  mkdir -p "$findings" "$(dirname "$log")"
  rm -f "$findings"/*
  [ "${FUZZ_MERGE:-0}" != 1 ] || minimise "$target" "$corpus" "$fuzz/logs/$target-merge.log"
  forks=()
  [ "${FUZZ_FORKS:-1}" -le 1 ] || forks=(-fork="$FUZZ_FORKS")
  run_for_cpu "$seconds" /usr/bin/time -f '%U %S' -o "$TMPDIR/cpu" \
    nice "$fuzz/fuzz/fuzz_$target" "${forks[@]}" -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1
  # An input that merely took long (libFuzzer's slow-unit-*) is kept and named, not a finding.
  found=$(find "$findings" -type f ! -name 'slow-unit-*' | wc -l)
  slow=$(find "$findings" -type f -name 'slow-unit-*' | wc -l)
  [ "$found" -eq 0 ] || status=1
  # A forked run's own status lines read "#N: cov: ..." (the log also holds the output of a
  # process that found something, whose lines and statistics count that process alone).
  if [ ${#forks[@]} -gt 0 ]; then
    last=$(grep -E '^#[0-9]+: ' "$log" | tail -1)
    executions=$(sed -nE 's/^#([0-9]+):.*/\1/p' <<<"$last")
  else
    last=$(grep -E '^#[0-9]+' "$log" | tail -1)
    executions=$(sed -nE 's/^stat::number_of_executed_units: *//p' "$log")
  fi
  field() { sed -nE "s/.* $1: ([0-9]+[a-zA-Z]*).*/\\1/p" <<<"$last"; }
  printf '%-12s %10s %8s %8s %8s %8s  %s\n' "$target" "$executions" \
    "$(field cov)" "$(field ft)" "$(field corp)" \
    "$(tail -1 "$TMPDIR/cpu" | awk '{ printf "%.0f", $1 + $2 }')" \
    "$found$([ "$slow" -eq 0 ] || echo " ($slow slow)")"
done
exit $status
