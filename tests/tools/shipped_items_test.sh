#!/usr/bin/env bash
# Every item file the installation ships imports into a new tank through lumarind-host, as a
# keeper brings it in with the program: the fish of every fish file (PART fish), or each plant
# file's first plant, every accessory, food, medicine, gravel and backdrop (PART stock); the tank
# then lists what came in. The parts run as separate tests, side by side; the fish files are
# split further into COUNT shards, of which this run imports shard SHARD (0 .. COUNT - 1).
#   shipped_items_test.sh BIN_DIR DATA_DIR SYSTEM_SETUP REZ PART [SHARD COUNT]
set -uo pipefail
bin=$1 data=$2 setup=$3 rez=$4 part=$5 shard=${6:-0} count=${7:-1}
case "$part" in fish | stock) ;; *) echo "FAILED: unknown part '$part'"; exit 1 ;; esac
if ! [[ "$shard" =~ ^[0-9]+$ && "$count" =~ ^[1-9][0-9]*$ ]] || [ "$shard" -ge "$count" ]; then
  echo "FAILED: shard '$shard' of '$count'"
  exit 1
fi
source "$(dirname "$0")/staged_engine.sh"
stage_engine "$bin" "$setup" "$bin"/GP*.rez "$bin"/aw*.rez "$bin/kf.rez"
# Importing a fish takes it out of its file: the files are copied first.
cp -r "$data/items" "$data/backdrops" "$work/"
tank=$work/tank.lmn
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

"${host[@]}" new "$tank" 640 480 >/dev/null 2>&1 || { echo "FAILED: new"; exit 1; }
# listed KIND: how many items of list KIND the tank holds.
listed() { "${host[@]}" list "$tank" "$1" 100 2>/dev/null | wc -l; }
# import_all KIND INDEX FILE...: imports item INDEX of each FILE as KIND; each must be done.
import_all() {
  local kind=$1 index=$2
  shift 2
  for file in "$@"; do
    if ! "${host[@]}" import "$tank" "$file" "$kind" "$index" >"$work/out" 2>&1 ||
      ! grep -q "import done" "$work/out"; then
      fail "$(basename "$file") as kind $kind: $(grep -v 'message 1026' "$work/out" | tail -3)"
    fi
  done
}

# fish_in FILE: how many fish the fish file holds.
fish_in() { "$rez" list "$1" | awk '$1 == "FshI"' | wc -l; }
if [ "$part" = fish ]; then
  fish_files=("$work"/items/fish/*.fsh)
  species=$(ls "$data/fish-types"/*.fty | wc -l)
  [ "${#fish_files[@]}" = "$species" ] || fail "${#fish_files[@]} fish files for $species species"
  # This shard's files: [first, end) of the sorted list. The shards together take every file once.
  first=$((shard * ${#fish_files[@]} / count))
  end=$(((shard + 1) * ${#fish_files[@]} / count))
  # Each fish file holds fish of its species; the first of each comes in and leaves its file.
  for file in "${fish_files[@]:first:end-first}"; do
    held=$(fish_in "$file")
    [ "$held" -ge 2 ] || fail "$(basename "$file") holds $held fish"
    import_all 2 0 "$file"
    [ "$(fish_in "$file")" = $((held - 1)) ] ||
      fail "the imported fish is still in $(basename "$file")"
  done
  [ "$(listed 2)" = $((end - first)) ] || fail "the tank lists $(listed 2) fish, not $((end - first))"
  echo "fish files $first to $((end - 1)) of ${#fish_files[@]}"
fi

if [ "$part" = stock ]; then
  # Gravel and a backdrop first: plants root in the gravel.
  import_all 16 0 "$work"/items/gravel/*.grv
  import_all 17 0 "$work"/backdrops/*.bmp
  import_all 5 0 "$work"/items/plants/*.plt
  plants=("$work"/items/plants/*.plt)
  [ "$(listed 5)" -ge "${#plants[@]}" ] || fail "$(listed 5) plants for ${#plants[@]} plant files"
  import_all 7 0 "$work"/items/accessories/*.acc
  accessories=("$work"/items/accessories/*.acc)
  [ "$(listed 7)" -ge "${#accessories[@]}" ] ||
    fail "$(listed 7) accessories for ${#accessories[@]} files"
  import_all 9 0 "$work"/items/foods/*.fd
  foods=("$work"/items/foods/*.fd)
  [ "$(listed 9)" = "${#foods[@]}" ] || fail "$(listed 9) foods for ${#foods[@]} food files"
  import_all 10 0 "$work"/items/medicines/*.med
  medicines=("$work"/items/medicines/*.med)
  [ "$(listed 10)" = "${#medicines[@]}" ] ||
    fail "$(listed 10) medicines for ${#medicines[@]} medicine files"
fi

[ "$failures" = 0 ] || exit 1
echo "shipped items ($part): ok"
