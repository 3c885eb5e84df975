#!/usr/bin/env bash
# lumarind-host tells a failure as a failure: on a full disk (a preloaded fault makes the volume
# report 1000 free bytes: the tank opens, nothing more can be saved) every command that saves
# exits 1 and says what the engine reported, while a change that the engine stored is done; the
# test actions that answer 0 once carried out are done; a stopping signal closes the aquarium;
# an export of a fish that does not exist says so; a damaged record is refused at open; a wrong
# number gets a short hint.
#   lumarind_host_failures_test.sh BIN_DIR DATA_DIR SYSTEM_SETUP DISK_FAULTS_PRELOAD
set -uo pipefail
bin=$1 data=$2 setup=$3 preload=$4
source "$(dirname "$0")/staged_engine.sh"
stage_engine "$bin" "$setup"
full=(env LD_PRELOAD="$preload" LUMARIND_TEST_FREE_SPACE=1000 "${host[@]}")
source "$(dirname "$0")/expect_output.sh"

# lacks PHRASE: the last command's output does not hold PHRASE.
lacks() {
  if [[ $last == *"$1"* ]]; then
    echo "FAILED: \"$1\" was said:"
    echo "$last" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

# A wrong number gets what was wrong and a short hint, not the whole usage.
expect 2 "Try 'lumarind-host --help'" "${host[@]}" new "$work/t.lmn" abc 480
[ "$(wc -l <<<"$last")" -le 3 ] || { echo "FAILED: a long usage after a wrong number"; failures=$((failures + 1)); }
lacks "usage: lumarind-host"
expect 2 "COMMAND 2413 is no test action" "${host[@]}" test "$work/t.lmn" 2413

# A tank with two neon tetras.
expect 0 "New done" "${host[@]}" new "$work/t.lmn" 640 480
cp "$data/items/fish/0200-neon-tetra.fsh" "$work/neon.fsh"
expect 0 "import done" "${host[@]}" import "$work/t.lmn" "$work/neon.fsh" 2 0
expect 0 "import done" "${host[@]}" import "$work/t.lmn" "$work/neon.fsh" 2 0

# The test actions that answer 0 once carried out are done, not refused.
for action in 2400 2410 2411 2412 2414 2419; do
  expect 0 "test $action done" "${host[@]}" test "$work/t.lmn" "$action"
done

# An export of a fish the tank does not hold says so, and moves nothing.
expect 1 "holds 2 fish, so there is no fish 7" "${host[@]}" export "$work/t.lmn" 2 7 "$work/out.fsh"
[ ! -e "$work/out.fsh" ] || { echo "FAILED: a refused export made a file"; failures=$((failures + 1)); }

# A full disk: whatever cannot be saved is told, with the engine's reason, and the status is 1.
cp "$data/items/foods/flakes.fd" "$work/flakes.fd"
for command in "run $work/t.lmn 1" "test $work/t.lmn 2407"; do
  # shellcheck disable=SC2086
  expect 1 "not done: the engine reported a failure" "${full[@]}" $command
  lacks "test 2407 done"
  [[ $last == *"ディスクの空き"* ]] ||
    { echo "FAILED: $command does not say the disk is full:"; echo "$last"; failures=$((failures + 1)); }
done
expect 1 "import refused" "${full[@]}" import "$work/t.lmn" "$work/flakes.fd" 9 0
lacks "import done"
expect 1 "export refused" "${full[@]}" export "$work/t.lmn" 2 0 "$work/out.fsh"
lacks "export done"

# A change the engine stored is done even when a later save fails (every rename after the
# opening's write-back fails, so the aquarium is not saved at closing): the import is told as
# done, then the failure; a run, whose change is the aquarium's save, is not done.
renames=(env LD_PRELOAD="$preload" LUMARIND_TEST_FAIL_RENAMES_FROM=1 "${host[@]}")
cp "$data/items/fish/0400-platy.fsh" "$work/platy.fsh"
expect 0 "import done: stored; the engine also reported a failure" \
  "${renames[@]}" import "$work/t.lmn" "$work/platy.fsh" 2 0
lacks "not done"
[[ $last == *"水槽を保存できませんでした"* ]] ||
  { echo "FAILED: the failed save is not told:"; echo "$last"; failures=$((failures + 1)); }
fish=$("${host[@]}" info "$work/t.lmn" | sed -n 's/^fish \([0-9]*\),.*/\1/p')
[ "$fish" = 3 ] || { echo "FAILED: the tank holds $fish fish, not 3"; failures=$((failures + 1)); }
expect 1 "not done: the engine reported a failure" "${renames[@]}" run "$work/t.lmn" 0

# What each command says while the aquarium's save fails is what the file holds afterwards. A
# new food or medicine, a name and a memo are stored at once; more stock of a food or medicine
# the tank has, and the speed, by the save: not at all when its renames fail, in place (the stock
# here) on a full disk.
# Columns: the fault, exit, phrase, command, then a list query and what it must print afterwards.
cp "$data/items/foods/flakes.fd" "$data/items/medicines/minerals.med" "$work/"
stored_cases=(
  "renames|0|import done: stored|import $work/t.lmn $work/flakes.fd 9 0|9 800|0	800	600"
  "renames|1|not done|import $work/t.lmn $work/flakes.fd 9 0|9 800|0	800	600"
  "full|0|import done: stored|import $work/t.lmn $work/flakes.fd 9 0|9 800|0	800	1200"
  "renames|0|import done: stored|import $work/t.lmn $work/minerals.med 10 0|10 800|0	800	100"
  "renames|1|not done|import $work/t.lmn $work/minerals.med 10 0|10 800|0	800	100"
  "full|0|import done: stored|import $work/t.lmn $work/minerals.med 10 0|10 800|0	800	200"
  "renames|0|set done: stored|set $work/t.lmn 2 0 100 Nemo|2 100|0	100	Nemo"
  "full|1|set refused|set $work/t.lmn 2 0 100 Dory|2 100|0	100	Nemo"
  "renames|0|set done: stored|set $work/t.lmn 1 0 101 Memo|1 101|0	101	Memo"
  "renames|1|not done|set $work/t.lmn 1 0 502 5|1 502|0	502	1"
)
for case in "${stored_cases[@]}"; do
  IFS='|' read -r fault status phrase command query held <<<"$case"
  if [ "$fault" = full ]; then runner=("${full[@]}"); else runner=("${renames[@]}"); fi
  # shellcheck disable=SC2086
  expect "$status" "$phrase" "${runner[@]}" $command
  # shellcheck disable=SC2086
  now=$("${host[@]}" list "$work/t.lmn" $query 2>/dev/null)
  [[ $now == *"$held"* ]] ||
    { echo "FAILED: after $command the file holds \"$now\", not \"$held\""; failures=$((failures + 1)); }
done
# A name that is no record's own (the naming list's) is stored by the save at closing: not done
# when that save fails.
expect 1 "not done" "${renames[@]}" set "$work/t.lmn" 18 0 100 Ripley
lacks "set done"
# A picture that the disk has no room for, from one write or another, or that cannot be renamed
# into place, leaves no work file beside it.
mkdir "$work/pictures"
for fault in $(seq -f "LUMARIND_TEST_DISK_FULL_FROM=%g" 0 8) LUMARIND_TEST_FAIL_RENAMES_FROM=0; do
  env LD_PRELOAD="$preload" LUMARIND_TEST_FREE_SPACE=1000 "$fault" \
    "${host[@]}" picture "$work/t.lmn" 1 0 "$work/pictures/p.png" 32 32 >/dev/null 2>&1
  left=$(ls -A "$work/pictures" | grep -v '^p\.png$')
  [ -z "$left" ] || { echo "FAILED: $fault left $left"; failures=$((failures + 1)); }
  rm -f "$work/pictures/"*
done
# A picture written whole whose rename into place fails is told as that failure (the harness
# fails it as an input/output error), not as a disk that refused the write.
expect 1 "picture $work/pictures/p.png NOT written: input/output error" \
  env LD_PRELOAD="$preload" LUMARIND_TEST_FAIL_RENAMES_FROM=0 \
  "${host[@]}" picture "$work/t.lmn" 1 0 "$work/pictures/p.png" 32 32
lacks "refused the write"
# A picture whose writes the disk refuses says why: the disk is full when its room is seen to be
# too small, and that the disk refused the write when there seems to be room.
for room in LUMARIND_TEST_FREE_SPACE=1000 ""; do
  want="the disk refused the write"
  [ -n "$room" ] && want="the disk is full (1000 bytes free"
  told=0
  for from in $(seq 0 8); do
    out=$(env LD_PRELOAD="$preload" $room LUMARIND_TEST_DISK_FULL_FROM="$from" \
      "${host[@]}" picture "$work/t.lmn" 1 0 "$work/pictures/p.png" 32 32 2>&1)
    [[ $out == *"NOT written: "* ]] || continue  # refused at the opening
    told=$((told + 1))
    [[ $out == *"NOT written: $want"* ]] ||
      { echo "FAILED: write $from refused, not \"$want\":"; echo "$out"; failures=$((failures + 1)); }
    rm -f "$work/pictures/"*
  done
  [ "$told" -gt 0 ] || { echo "FAILED: no refused write reached the picture ($room)"; failures=$((failures + 1)); }
done

# A tank whose accessory record claims more bytes than the file holds is refused as damaged at
# open, never run while every save fails.
cp "$work/t.lmn" "$work/damaged.lmn"
expect 0 "import done" "${host[@]}" import "$work/damaged.lmn" "$data/items/accessories/rock.acc" 7 0
python3 - "$work/damaged.lmn" <<'PY' || { echo "FAILED: no accessory record to damage"; failures=$((failures + 1)); }
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
_, map_at, _, _ = struct.unpack_from("<4I", data, 0)
types = struct.unpack_from("<h", data, map_at + 28)[0] + 1
for t in range(types):
    kind, count, refs = struct.unpack_from("<4shh", data, map_at + 30 + 8 * t)
    if kind[::-1] != b"AccI":
        continue
    ref = map_at + 30 + refs
    offset = struct.unpack_from("<I", data, ref + 4)[0] & 0xFFFFFF
    struct.pack_into("<I", data, 256 + offset, 0x7FFFFFFF)
    open(path, "wb").write(data)
    sys.exit(0)
sys.exit(1)
PY
expect 1 "damaged.lmn was not opened: the engine reported: リソースファイルが壊れています" \
  "${host[@]}" run "$work/damaged.lmn" 1

# A stopping signal ends a run only after the aquarium was closed.
"${host[@]}" --verbose --clock-rate 10 run "$work/t.lmn" 600 >/dev/null 2>"$work/signal" &
run=$!
for _ in $(seq 600); do
  grep -q "message 1026" "$work/signal" && break
  sleep 0.05
done
kill -TERM "$run"
wait "$run"
status=$?
if [ "$status" != 143 ] || ! grep -q "stopped by signal 15; the aquarium was closed" "$work/signal"; then
  echo "FAILED: SIGTERM -> exit $status:"
  sed 's/^/    /' "$work/signal"
  failures=$((failures + 1))
fi
expect 0 "" "${host[@]}" run "$work/t.lmn" 0

[ "$failures" = 0 ] && echo "lumarind-host failures: ok"
exit "$((failures > 0))"
