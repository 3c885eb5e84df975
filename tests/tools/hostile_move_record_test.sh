#!/usr/bin/env bash
# A tank from elsewhere whose records of an interrupted move name another tank: running it through
# lumarind-host opens it (exit 0) and leaves the other tank byte for byte as it was, its fish all
# there.
#   hostile_move_record_test.sh BIN_DIR DATA_DIR SYSTEM_SETUP RECORD_WRITER REZ
set -uo pipefail
bin=$1 data=$2 setup=$3 writer=$4 rez=$5
source "$(dirname "$0")/staged_engine.sh"
stage_engine "$bin" "$setup" "$bin"/GP*.rez "$bin"/aw*.rez "$bin/kf.rez"
fail() { echo "FAILED: $*"; exit 1; }
# fish_in FILE: how many fish the file holds.
fish_in() { "$rez" list "$1" | awk '$1 == "FshI"' | wc -l; }

victim=$work/victim.lmn
"${host[@]}" new "$victim" 640 480 >/dev/null 2>&1 || fail "new victim"
fish_files=("$data"/items/fish/*.fsh)
cp "${fish_files[0]}" "$work/fish.fsh"
"${host[@]}" import "$victim" "$work/fish.fsh" 2 0 >"$work/log" 2>&1 || { cat "$work/log"; fail "import"; }
fish=$(fish_in "$victim")
[ "$fish" -ge 1 ] || fail "the victim tank holds no fish"

hostile=$work/hostile.lmn
"${host[@]}" new "$hostile" 640 480 >/dev/null 2>&1 || fail "new hostile"
"$writer" "$hostile" "$victim" || fail "the records were not written"
[ "$("$rez" list "$hostile" | awk '$1 == "MvPd"' | wc -l)" = 3 ] || fail "no records in the tank"
sum=$(md5sum < "$victim")

"${host[@]}" run "$hostile" 0 >"$work/log" 2>&1 || { cat "$work/log"; fail "the hostile tank did not open"; }
[ "$(md5sum < "$victim")" = "$sum" ] || fail "the victim tank was changed ($(fish_in "$victim") of $fish fish left)"
[ "$("$rez" list "$hostile" | awk '$1 == "MvPd"' | wc -l)" = 0 ] || fail "the records were kept"
echo "hostile move records: the tank opened and the tank they named is as it was"
