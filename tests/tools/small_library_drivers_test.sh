#!/usr/bin/env bash
# The drivers of the small libraries from a shell, as the outside programs use them:
# lumarind-spawn writes a fish file from a generated fish-type file, refuses a bad count and
# copies a file; lumarind-upgrade brings a set-up installation up to version 1700, and names
# what is missing when it cannot; lumarind-update converts a file or says why it does not.
#   small_library_drivers_test.sh BIN_DIR DATA_DIR SYSTEM_SETUP DISK_FAULTS_PRELOAD REZ
set -euo pipefail
bin=$1 data=$2 setup=$3 preload=$4 rez=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LUMARIND_SYSTEM_ROOT=$work/root
mkdir -p "$work/out" "$work/engine" "$work/program" "$work/release" "$LUMARIND_SYSTEM_ROOT"

fail() { echo "FAILED: $*" >&2; exit 1; }

# refused TOOL PHRASE COMMAND...: COMMAND fails, writes nothing to standard output, and its
# standard error starts with PHRASE and is all in English (plain ASCII).
refused() {
  local tool=$1 phrase=$2
  shift 2
  local out status=0
  out=$("$@" 2>"$work/err") || status=$?
  [ "$status" != 0 ] || fail "$tool succeeded: $* -> $out"
  [ -z "$out" ] || fail "$tool wrote to standard output: $out"
  [[ $(cat "$work/err") == "$phrase"* ]] || fail "$tool: wanted \"$phrase\" in: $(cat "$work/err")"
  ! LC_ALL=C grep -q '[^ -~]' "$work/err" || fail "$tool: not all English: $(cat "$work/err")"
}

out=$("$bin/lumarind-spawn" "$data/fish-types/3200-guppy.fty" 4 "$work/out")
[[ $out == "result 1:"* ]] || fail "spawn: $out"
[ -s "$work/out/3200-guppy.fsh" ] || fail "no fish file"
mkdir "$work/out22"
if out=$("$bin/lumarind-spawn" "$data/fish-types/3200-guppy.fty" 22 "$work/out22"); then
  fail "a count of 22 was accepted"
fi
[[ $out == "result 8:"* ]] || fail "bad count: $out"
# An existing fish file is replaced only when asked, and never when it is write-protected.
sum=$(md5sum < "$work/out/3200-guppy.fsh")
if out=$("$bin/lumarind-spawn" "$data/fish-types/3200-guppy.fty" 2 "$work/out" 2>&1); then
  fail "an existing fish file was replaced unasked: $out"
fi
[[ $out == *"already exists; give --replace"* ]] || fail "no reason for the refusal: $out"
[ "$(md5sum < "$work/out/3200-guppy.fsh")" = "$sum" ] || fail "the refused file changed"
chmod a-w "$work/out/3200-guppy.fsh"
if out=$("$bin/lumarind-spawn" --replace "$data/fish-types/3200-guppy.fty" 2 "$work/out" 2>&1); then
  fail "a write-protected fish file was replaced: $out"
fi
[ "$(md5sum < "$work/out/3200-guppy.fsh")" = "$sum" ] || fail "the write-protected file changed"
chmod u+w "$work/out/3200-guppy.fsh"
out=$("$bin/lumarind-spawn" --replace "$data/fish-types/3200-guppy.fty" 4 "$work/out")
[[ $out == "result 1:"* ]] || fail "--replace: $out"
out=$("$bin/lumarind-spawn" --help) || fail "--help failed"
[[ $out == *"COUNT (2 to 21)"* ]] || fail "the usage does not give the count range: $out"
out=$("$bin/lumarind-spawn" copy "$work/out/3200-guppy.fsh" "$work/copy.fsh" 2>/dev/null)
[[ $out == "result 1:"* ]] || fail "copy: $out"
cmp -s "$work/out/3200-guppy.fsh" "$work/copy.fsh" || fail "the copy differs"
# A copy replaces an existing file only when asked, never a write-protected one; a folder as
# DESTINATION takes the copy under SOURCE's name.
cp "$data/items/fish/0400-platy.fsh" "$work/kept.fsh"
chmod 600 "$work/kept.fsh"
sum=$(md5sum < "$work/kept.fsh")
refused lumarind-spawn "lumarind-spawn: $work/kept.fsh already exists; give --replace" \
  "$bin/lumarind-spawn" copy "$work/out/3200-guppy.fsh" "$work/kept.fsh"
if [ "$(id -u)" != 0 ]; then  # the superuser writes a write-protected file
  chmod a-w "$work/kept.fsh"
  refused lumarind-spawn "lumarind-spawn: $work/kept.fsh is write-protected" \
    "$bin/lumarind-spawn" --replace copy "$work/out/3200-guppy.fsh" "$work/kept.fsh"
  chmod 600 "$work/kept.fsh"
fi
[ "$(md5sum < "$work/kept.fsh")" = "$sum" ] || fail "a refused copy changed the file"
out=$("$bin/lumarind-spawn" --replace copy "$work/out/3200-guppy.fsh" "$work/kept.fsh") ||
  fail "copy --replace: $out"
cmp -s "$work/out/3200-guppy.fsh" "$work/kept.fsh" || fail "copy --replace did not copy"
mkdir "$work/into"
out=$("$bin/lumarind-spawn" copy "$work/out/3200-guppy.fsh" "$work/into") || fail "copy into a folder: $out"
cmp -s "$work/out/3200-guppy.fsh" "$work/into/3200-guppy.fsh" || fail "the copy into a folder: $(ls "$work/into")"
refused lumarind-spawn "lumarind-spawn: $work/gone/x.fsh: not copied: the folder $work/gone does not exist" \
  "$bin/lumarind-spawn" copy "$work/out/3200-guppy.fsh" "$work/gone/x.fsh"
refused lumarind-spawn "lumarind-spawn: $work/none.fsh: not copied: no such file" \
  "$bin/lumarind-spawn" copy "$work/none.fsh" "$work/into/none.fsh"
# A full disk is told as one, for a copy and for a generation, and leaves nothing behind.
full=(env LD_PRELOAD="$preload" LUMARIND_TEST_DISK_FULL_FROM=0 LUMARIND_TEST_FREE_SPACE=1000)
refused lumarind-spawn "lumarind-spawn: result 0: not copied: the disk is full (1000 bytes free" \
  "${full[@]}" "$bin/lumarind-spawn" copy "$work/out/3200-guppy.fsh" "$work/into/full.fsh"
# A disk full from the first write keeps the fish file from being made (result 2); one full from
# the second lets it be made but not hold the species (result 6): both are told as a full disk.
mkdir "$work/full"
for case in "0 2" "1 6"; do
  read -r from result <<<"$case"
  if out=$(env LD_PRELOAD="$preload" LUMARIND_TEST_DISK_FULL_FROM="$from" LUMARIND_TEST_FREE_SPACE=1000 \
           "$bin/lumarind-spawn" "$data/fish-types/3200-guppy.fty" 4 "$work/full"); then
    fail "a generation on a disk full from write $from succeeded: $out"
  fi
  [[ $out == "result $result: "*"; the disk is full (1000 bytes free"* ]] ||
    fail "generation on a disk full from write $from: $out"
  [ -z "$(ls -A "$work/full")" ] || fail "a disk full from write $from left files"
done
[ ! -e "$work/into/full.fsh" ] || fail "a full disk left a copy"
# What `japanese` answers means, and count 21 of a fish type without egg records is refused
# with the reason before anything is written.
out=$(LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8 "$bin/lumarind-spawn" japanese)
[ "$out" = "japanese: 1: the user's language (LC_ALL, LC_MESSAGES or LANG) is Japanese" ] ||
  fail "japanese: $out"
out=$(LC_ALL=C "$bin/lumarind-spawn" japanese)
[[ $out == "japanese: 0: "*"is not Japanese" ]] || fail "japanese: $out"
refused lumarind-spawn "lumarind-spawn: COUNT 21 also copies the species' egg records, and $data/fish-types/3200-guppy.fty has no EggI, EggH, EGPP; give a count from 2 to 20" \
  "$bin/lumarind-spawn" "$data/fish-types/3200-guppy.fty" 21 "$work/out22"
# A fish type that holds its species' egg records (the guppy's records, and an EggI, EggH and
# EGPP under its species) is taken with COUNT 21, and the fish file gets the egg records.
guppy=$data/fish-types/3200-guppy.fty
mkdir "$work/eggs" "$work/out21"
species=$("$rez" list "$guppy" | awk '$1 == "FsTI" {print $2}')
n=0
while IFS= read -r line; do
  # The type is the line's first four characters: it may end in a space.
  type=${line:0:4}
  read -r id _ name <<<"${line:4}"
  n=$((n + 1))
  "$rez" extract "$guppy" "$type" "$id" "$work/eggs/$n"
  echo "\"$type\" $id ${name:+name \"$name\" }file $n"
done < <("$rez" list "$guppy") > "$work/eggs/manifest"
"$rez" extract "$guppy" EGPC "$species" "$work/eggs/picture"
printf '%s\n' "EggI $species hex 00000000" "EggH $species hex 00000000" \
  "EGPP $species file picture" >> "$work/eggs/manifest"
"$rez" build "$work/eggs/manifest" "$work/eggs.fty" >/dev/null
out=$("$bin/lumarind-spawn" "$work/eggs.fty" 21 "$work/out21" 2>&1) || fail "COUNT 21 with egg records: $out"
for type in EggI EggH EGPP; do
  "$rez" list "$work/out21/eggs.fsh" | grep -q "^$type " || fail "COUNT 21 copied no $type"
done
# The Save As answer as an option, for the copy and for a generation that asks for its file.
out=$("$bin/lumarind-spawn" --save-as "$work/copy2.fsh" copy "$work/out/3200-guppy.fsh" 2>/dev/null)
cmp -s "$work/out/3200-guppy.fsh" "$work/copy2.fsh" || fail "copy --save-as: $out"
out=$("$bin/lumarind-spawn" --save-as "$work/saved.fsh" "$data/fish-types/3200-guppy.fty" 3 \
      "$work/out" 2>/dev/null)
[[ $out == "result 1:"* ]] && [ -s "$work/saved.fsh" ] || fail "generate --save-as: $out"
# A Save As answer without an extension writes PATH.fsh: that file is the one checked, refused
# when it exists (write-protected or not) unless --replace, and the one reported.
echo "keep me" > "$work/named.fsh"
chmod a-w "$work/named.fsh"
for flags in "" "--replace"; do
  if out=$("$bin/lumarind-spawn" $flags --save-as "$work/named" "$data/fish-types/3200-guppy.fty" 3 \
           "$work/out" 2>&1); then
    fail "--save-as $flags replaced an existing write-protected PATH.fsh: $out"
  fi
  [[ $out == *"$work/named.fsh"* ]] || fail "the refusal does not name PATH.fsh: $out"
done
[ "$(cat "$work/named.fsh")" = "keep me" ] || fail "the write-protected PATH.fsh changed"
out=$("$bin/lumarind-spawn" --save-as "$work/fresh" "$data/fish-types/3200-guppy.fty" 3 "$work/out" \
      2>"$work/err") || fail "generate --save-as without extension: $out"
[[ $out == *"written: $work/fresh.fsh" ]] && [ -s "$work/fresh.fsh" ] ||
  fail "generate --save-as without extension: $out"
[ ! -s "$work/err" ] || fail "lumarind-spawn wrote to standard error on success: $(cat "$work/err")"
# A count is a whole number; a food or aquarium file given as the fish type is called what it is.
for count in 5x " 5" "" "+5"; do
  refused lumarind-spawn "lumarind-spawn: COUNT must be a whole number from 2 to 21, not '$count'" \
    "$bin/lumarind-spawn" "$data/fish-types/3200-guppy.fty" "$count" "$work/out22"
done
refused lumarind-spawn "lumarind-spawn: $data/items/foods/flakes.fd cannot be the fish type: it is a food file, not a fish-type file" \
  "$bin/lumarind-spawn" "$data/items/foods/flakes.fd" 3 "$work/out22"
[ -z "$(ls "$work/out22")" ] || fail "a refused generation left a file: $(ls "$work/out22")"
# Without an answer and without a desktop, no dialog can be shown: refused, with the reason.
if out=$(DBUS_SESSION_BUS_ADDRESS= XDG_RUNTIME_DIR= \
         "$bin/lumarind-spawn" copy "$work/out/3200-guppy.fsh" 2>&1); then
  fail "a copy without a dialog succeeded: $out"
fi
[[ $out == *"no Save As dialog can be shown: there is no desktop session"* ]] ||
  fail "no dialog: $out"

# An installation of the engine and the program, and a release holding every file of the table.
cp "$bin/Lumarind.so" "$work/engine/"
cp "$bin/Lumarind.so" "$work/program/lumarind"
"$setup" "$work/engine;$work/program"
for f in LMDSOUND.so Lumarind.so updater.so lumarind lumarind-update; do
  cp "$bin/Lumarind.so" "$work/release/$f"
done
for f in lumarind.rez GP15000.rez GP17000.rez GP19000.rez GP21000.rez GP23000.rez aw1.rez aw2.rez \
         aw3a.rez aw3b.rez aw3c.rez aw3d.rez aw4aa.rez aw4ab.rez aw4ac.rez aw4ad.rez aw4ba.rez \
         aw4bb.rez aw4bc.rez aw4bd.rez kf.rez; do
  echo "$f" > "$work/release/$f"
done
out=$("$bin/lumarind-upgrade" "$work/release")
[[ $out == "result 1:"* ]] || fail "upgrade: $out"
cmp -s "$work/release/kf.rez" "$work/engine/kf.rez" || fail "kf.rez not installed"
cmp -s "$work/release/lumarind-update" "$work/program/lumarind-update" || fail "no updater program"
# A stop signal that comes mid-upgrade waits until the upgrade has ended and said so, then ends
# the tool: nothing is left half-installed and the result is not lost with the process.
echo newer > "$work/release/kf.rez"
status=0
out=$(LD_PRELOAD=$preload LUMARIND_TEST_SIGNAL_AT_RENAME=15 "$bin/lumarind-upgrade" "$work/release" \
      2>"$work/err") || status=$?
[ "$status" == 143 ] || fail "upgrade stopped by SIGTERM: exit $status, $(cat "$work/err")"
[[ $out == "result 1:"* ]] || fail "upgrade stopped by SIGTERM told no result: $out"
[ "$(cat "$work/err")" == "lumarind-upgrade: stopped by signal 15, held back until the upgrade had ended" ] ||
  fail "the held-back signal is not told: $(cat "$work/err")"
cmp -s "$work/release/kf.rez" "$work/engine/kf.rez" || fail "the upgrade stopped by SIGTERM was cut short"
# A file or the whole folder missing from the release: named, and nothing installed changes.
installed=$(cd "$work" && find engine program -type f -exec md5sum {} + | sort)
mv "$work/release/aw1.rez" "$work/aw1.rez"
echo new > "$work/release/kf.rez"
refused lumarind-upgrade "lumarind-upgrade: result 24: missing from the new release folder $work/release: aw1.rez;" \
  "$bin/lumarind-upgrade" "$work/release"
refused lumarind-upgrade "lumarind-upgrade: result 18: the new release folder $work/gone does not exist;" \
  "$bin/lumarind-upgrade" "$work/gone"
[ "$(cd "$work" && find engine program -type f -exec md5sum {} + | sort)" == "$installed" ] ||
  fail "a failed upgrade changed the installation"
out=$("$bin/lumarind-upgrade" --find)
[[ $out == *"program folder: $work/program"* ]] || fail "find: $out"
[[ $out == *"engine folder: $work/engine"* ]] || fail "find names no engine folder: $out"
out=$("$bin/lumarind-upgrade" --help)
[[ $out == *"Brings this user's installed Lumarind up to version 1700"* ]] || fail "help: $out"
# A folder that --find named is the installation, not a release: said so, nothing touched.
refused lumarind-upgrade "lumarind-upgrade: $work/program is a folder of the installation itself" \
  "$bin/lumarind-upgrade" "$work/program"
[ "$(cd "$work" && find engine program -type f -exec md5sum {} + | sort)" == "$installed" ] ||
  fail "an upgrade from the installation's own folder changed it"
# A roll-back that cannot put a replaced file back names it and never says all is as it was.
mv "$work/aw1.rez" "$work/release/aw1.rez"
if out=$(LD_PRELOAD=$preload LUMARIND_TEST_FAIL_RENAMES_FROM=1 "$bin/lumarind-upgrade" \
         "$work/release" 2>&1); then
  fail "an upgrade whose renames fail succeeded: $out"
fi
[[ $out == *"NOT put back as they were: $work/engine/LMDSOUND.so"* ]] ||
  fail "the file not put back is not named: $out"
[[ $out != *"the installation is as it was"* ]] || fail "a roll-back that failed was told as whole: $out"
for kept in "$work/engine"/LMDSOUND.so.replaced.*; do mv "$kept" "$work/engine/LMDSOUND.so"; done
refused lumarind-upgrade "lumarind-upgrade: result 3: the version text" \
  "$bin/lumarind-upgrade" --version 1701 "$work/release"

# lumarind-update converts nothing it cannot: each refusal says why in English on standard
# error, nothing on standard output, and the exit status is not 0; a current file is reported
# on standard output.
cp "$bin/Updater.rez" "$work/engine/"
echo "a letter" > "$work/letter.txt"
cp "$work/out/3200-guppy.fsh" "$work/locked.fsh"
chmod a-w "$work/locked.fsh"
refused lumarind-update "lumarind-update: $work/none.fsh: not converted: no such file" \
  "$bin/lumarind-update" "$work/none.fsh"
refused lumarind-update "lumarind-update: $work/out: not converted: a folder, not a file" \
  "$bin/lumarind-update" "$work/out"
refused lumarind-update "lumarind-update: $work/letter.txt: not converted: not a resource file" \
  "$bin/lumarind-update" "$work/letter.txt"
if [ "$(id -u)" != 0 ]; then  # the superuser writes a write-protected file
  refused lumarind-update "lumarind-update: $work/locked.fsh: not converted: the file cannot be written" \
    "$bin/lumarind-update" "$work/locked.fsh"
fi
out=$("$bin/lumarind-update" "$work/out/3200-guppy.fsh" 2>"$work/err") ||
  fail "lumarind-update of a current file: $out $(cat "$work/err")"
[ "$out" = "$work/out/3200-guppy.fsh: up to date: nothing to do" ] && [ ! -s "$work/err" ] ||
  fail "lumarind-update of a current file: $out $(cat "$work/err")"
refused lumarind-update "lumarind-update: unknown option --bogus" "$bin/lumarind-update" --bogus a.fsh
refused lumarind-upgrade "lumarind-upgrade: no release folder given" "$bin/lumarind-upgrade"
rm "$work/engine/Updater.rez"
refused lumarind-update "lumarind-update: cannot start: Updater.rez was not found" \
  "$bin/lumarind-update" "$work/out/3200-guppy.fsh"
echo "drivers: ok"
