#!/usr/bin/env bash
# A fish moves through folders and files of any name: from a shell, with relative paths as a keeper
# types them, it is imported from "Müller/出力 ü.fsh", exported back into that file and into a new
# one beside it, and imported again. An import killed between its two files' commits is finished
# by the next opening of the tank. A move whose record could not find the file again (a relative
# path from a folder so deep that its absolute path is too long to open) is refused and leaves
# the fish file byte for byte as it was and every fish where it was.
#   item_paths_test.sh BIN_DIR DATA_DIR SYSTEM_SETUP REZ FAULT_SHIM
set -uo pipefail
bin=$1 data=$2 setup=$3 rez=$4 shim=$5
source "$(dirname "$0")/staged_engine.sh"
stage_engine "$bin" "$setup" "$bin"/GP*.rez "$bin"/aw*.rez "$bin/kf.rez"
fail() { echo "FAILED: $*"; exit 1; }
# count FILE TYPE: how many resources of TYPE the file holds.
count() { "$rez" list "$1" | awk -v t="$2" '$1 == t' | wc -l; }

cd "$work" || fail "cd"
folder=Müller
item="$folder/出力 ü.fsh"
mkdir "$folder"
fish_files=("$data"/items/fish/*.fsh)
cp "${fish_files[0]}" "$item"
in_file=$(count "$item" FshI)
[ "$in_file" -ge 2 ] || fail "the fish file holds $in_file fish"
"${host[@]}" new t.lmn 640 480 >/dev/null 2>&1 || fail "new"
# The tank, the fish file and the system root with the ledgers, kept and put back as they were.
keep() { cp t.lmn "$1.lmn" && cp "$item" "$1.fsh" && cp -a root "root.$1"; }
put_back() { cp "$1.lmn" t.lmn && cp "$1.fsh" "$item" && rm -rf root && cp -a "root.$1" root; }
keep start

# In, out into the same file and into a new one beside it, and in again.
"${host[@]}" import t.lmn "$item" 2 0 >log 2>&1 || { cat log; fail "import"; }
[ "$(count t.lmn FshI)" = 1 ] || fail "the tank holds $(count t.lmn FshI) fish after the import"
[ "$(count "$item" FshI)" = $((in_file - 1)) ] || fail "the fish is still in its file"
"${host[@]}" export t.lmn 2 0 "$item" >log 2>&1 || { cat log; fail "export into the file"; }
[ "$(count t.lmn FshI)" = 0 ] || fail "the exported fish is still in the tank"
[ "$(count "$item" FshI)" = "$in_file" ] || fail "the fish did not go back into its file"
"${host[@]}" import t.lmn "$item" 2 0 >log 2>&1 || { cat log; fail "import again"; }
new_item="$folder/新しい ü.fsh"
"${host[@]}" export t.lmn 2 0 "$new_item" >log 2>&1 || { cat log; fail "export into a new file"; }
[ "$(count "$new_item" FshI)" = 1 ] || fail "the new fish file holds $(count "$new_item" FshI) fish"
"${host[@]}" import t.lmn "$new_item" 2 0 >log 2>&1 || { cat log; fail "import from the new file"; }
[ "$(count t.lmn FshI)" = 1 ] && [ "$(count "$new_item" FshI)" = 0 ] || fail "the last import"

# An import killed at one call after another, from the last back, on the fish file's folder, until
# a kill leaves the fish in both files with the record of its move; the next opening finishes it.
put_back start
LD_PRELOAD=$shim FAULT_DIR="$work/$folder" FAULT_MODE=count FAULT_LOG="$work/calls" \
    "${host[@]}" import t.lmn "$item" 2 0 >/dev/null 2>&1 || fail "the counted import"
calls=$(wc -l < calls)
[ "$calls" -gt 0 ] || fail "no call counted on the fish file"
interrupted=
for ((at = calls - 1; at >= 0; at--)); do
    put_back start
    LD_PRELOAD=$shim FAULT_DIR="$work/$folder" FAULT_MODE=kill FAULT_AT=$at \
        "${host[@]}" import t.lmn "$item" 2 0 >/dev/null 2>&1
    if [ "$(count t.lmn MvPd)" -gt 0 ] && [ "$(count t.lmn FshI)" = 1 ] &&
        [ "$(count "$item" FshI)" = "$in_file" ]; then
        interrupted=$at
        break
    fi
done
[ -n "$interrupted" ] || fail "no kill left the move half-way"
"${host[@]}" run t.lmn 0 >log 2>&1 || { cat log; fail "the opening after the kill"; }
[ "$(count t.lmn FshI)" = 1 ] || fail "the fish left the tank"
[ "$(count "$item" FshI)" = $((in_file - 1)) ] || fail "the opening left the fish in its file too"
[ "$(count t.lmn MvPd)" = 0 ] || fail "the record of the move was kept"

# Refused from a folder too deep: the fish file as it was, the tank's fish where they were (its
# opening and closing store the tank's own time), no file left beside them.
put_back start
"${host[@]}" import t.lmn "$item" 2 0 >/dev/null 2>&1 || fail "the import before the refusals"
deep="$work/$(printf 'd%.0s' {1..150})/$(printf 'e%.0s' {1..150})"
mkdir -p "$deep"
cp "$item" "$deep/fish.fsh"
cp t.lmn "$deep/t.lmn"
cd "$deep" || fail "cd deep"
fish_here=$(count fish.fsh FshI)
state() { md5sum fish.fsh; ls -a; count t.lmn FshI; }
before=$(state)
"${host[@]}" import t.lmn fish.fsh 2 0 >"$work/log" 2>&1 && fail "an import its record cannot name was done"
grep -q "message 1027" "$work/log" || { cat "$work/log"; fail "no alert for the refused import"; }
[ "$(state)" = "$before" ] || fail "the refused import changed the fish file or the tank's fish"
"${host[@]}" export t.lmn 2 0 fish.fsh >"$work/log" 2>&1 && fail "an export its record cannot name was done"
[ "$(state)" = "$before" ] || fail "the refused export changed the fish file or the tank's fish"
"${host[@]}" export t.lmn 2 0 new.fsh >"$work/log" 2>&1 && fail "an export into a new file was done"
[ "$(state)" = "$before" ] || fail "the refused export into a new file left a file or moved a fish"
[ "$fish_here" -ge 1 ] && [ "$(count t.lmn FshI)" = 1 ] || fail "the deep files hold no fish to move"
echo "item paths: a fish moved through Müller/出力 ü.fsh both ways and after a kill; refusals changed nothing"
