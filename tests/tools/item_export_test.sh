#!/usr/bin/env bash
# Exporting from a shell: a fish of the sample aquarium moves into a new fish file and is gone from
# the tank, a second fish of another kind is refused by that file, and a file that is no fish file
# (or the aquarium itself) is refused and left as it was. The exported fish then moves into a
# second aquarium; a copy of its file made before is refused by both aquariums.
#   item_export_test.sh BIN_DIR DATA_DIR SYSTEM_SETUP REZ RECIPE
set -uo pipefail
bin=$1 data=$2 setup=$3 rez=$4 recipe=$5
source "$(dirname "$0")/staged_engine.sh"
stage_engine "$bin" "$setup" "$bin"/GP*.rez "$bin"/aw*.rez "$bin/kf.rez"
fail() { echo "FAILED: $*"; exit 1; }

tank=$work/sample.lmn
"${host[@]}" new "$tank" 640 480 >/dev/null 2>&1 || fail "new"
"$bin/lumarind-sample-tank" "$tank" "$recipe" "$data" || fail "stocking"
# count FILE TYPE: how many resources of TYPE the file holds.
count() { "$rez" list "$1" | awk -v t="$2" '$1 == t' | wc -l; }
fish=$(count "$tank" FshI)
[ "$fish" -ge 2 ] || fail "the sample tank holds $fish fish"

out=$work/given.fsh
"${host[@]}" export "$tank" 2 0 "$out" >"$work/log" 2>&1 || { cat "$work/log"; fail "export"; }
[ "$(count "$out" FshI)" = 1 ] || fail "the fish file holds $(count "$out" FshI) fish"
[ "$(count "$out" FsTI)" = 1 ] || fail "the fish file holds no fish type"
[ "$(count "$tank" FshI)" = $((fish - 1)) ] || fail "the fish is still in the tank"
[ -z "$(ls "$work" | grep '^~LM')" ] || fail "a work copy was left behind"

# Another species does not go into that file; nothing changes.
sum=$(md5sum < "$out")
"${host[@]}" export "$tank" 2 0 "$out" >"$work/log" 2>&1 && fail "a fish of another kind was added"
grep -q "message 1027" "$work/log" || fail "no alert for the refused export"
[ "$(md5sum < "$out")" = "$sum" ] || fail "the fish file was changed"
[ "$(count "$tank" FshI)" = $((fish - 1)) ] || fail "the refused fish left the tank"

# Neither a file that is no fish file nor the aquarium itself is taken.
echo "a letter" > "$work/victim.txt"
"${host[@]}" export "$tank" 2 0 "$work/victim.txt" >/dev/null 2>&1 && fail "exported into a letter"
[ "$(cat "$work/victim.txt")" = "a letter" ] || fail "the letter was changed"
"${host[@]}" export "$tank" 2 0 "$tank" >/dev/null 2>&1 && fail "exported into the tank itself"
[ "$(count "$tank" FshI)" = $((fish - 1)) ] || fail "a refused fish left the tank"

# Into a second aquarium: the fish leaves the file and lives there; the copy made before is
# refused by the second aquarium (it holds the fish) and by the first (the fish lives elsewhere).
other=$work/other.lmn
"${host[@]}" new "$other" 640 480 >/dev/null 2>&1 || fail "new second tank"
cp "$out" "$work/copy.fsh"
"${host[@]}" import "$other" "$out" 2 0 >"$work/log" 2>&1 || { cat "$work/log"; fail "import"; }
[ "$(count "$other" FshI)" = 1 ] || fail "the second tank holds $(count "$other" FshI) fish"
[ "$(count "$out" FshI)" = 0 ] || fail "the fish is still in its file"
for target in "$other" "$tank"; do
    before=$(count "$target" FshI)
    "${host[@]}" import "$target" "$work/copy.fsh" 2 0 >/dev/null 2>&1 &&
        fail "the copy was imported into $(basename "$target")"
    [ "$(count "$target" FshI)" = "$before" ] || fail "a refused copy changed $(basename "$target")"
done
echo "item export: fish moved into a fish file and on into another tank; refusals changed nothing"
