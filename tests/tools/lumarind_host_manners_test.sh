#!/usr/bin/env bash
# lumarind-host's manners as a user meets them: help, argument errors that name the argument, no
# file replaced unasked, a missing aquarium reported as missing, a system root not set up explained.
#   lumarind_host_manners_test.sh BIN_DIR DATA_DIR SYSTEM_SETUP
set -uo pipefail
bin=$1 data=$2 setup=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The engine runs from a copy so that the build's own files are never touched.
mkdir -p "$work/engine" "$work/engine-en" "$work/root" "$work/bare-root" "$work/tanks"
cp "$bin/Lumarind.so" "$bin/lumarind.rez" "$work/engine/"
cp "$bin/Lumarind.so" "$data/en/lumarind.rez" "$work/engine-en/"
export LUMARIND_SYSTEM_ROOT=$work/root
"$setup" "$work/engine" || { echo "FAILED: set-up"; exit 1; }
host=("$bin/lumarind-host" --engine "$work/engine/Lumarind.so")
echo "a letter" > "$work/tanks/victim.txt"
source "$(dirname "$0")/expect_output.sh"

# unchanged FILE CHECKSUM: the file still has the checksum taken before.
unchanged() {
  if [ "$(md5sum < "$1")" != "$2" ]; then
    echo "FAILED: $1 was changed"
    failures=$((failures + 1))
  fi
}

expect 0 "usage: lumarind-host" "${host[@]}" --help
expect 0 "--replace" "${host[@]}" -h
# --later is no rehearsal: the days it lets a tank live are saved.
expect 0 "That is saved for good" "${host[@]}" --help
[ -z "$("${host[@]}" --help 2>&1 >/dev/null)" ] || { echo "FAILED: --help wrote to stderr"; failures=$((failures + 1)); }
for width in 0 -640 40000 abc 249 ""; do
  expect 2 "WIDTH must be a whole number from 250 to 32767, not '$width'" \
    "${host[@]}" new "$work/tanks/bad.lmn" "$width" 480
done
expect 2 "HEIGHT must be a whole number from 250 to 32767, not '99999999999999999999'" \
  "${host[@]}" new "$work/tanks/bad.lmn" 640 99999999999999999999
expect 2 "SECONDS must be a whole number from 0 to 86400, not '-1'" \
  "${host[@]}" run "$work/tanks/t1.lmn" -1
for rate in 0 101 fast; do
  expect 2 "--clock-rate must be a whole number from 1 to 100, not '$rate'" \
    "${host[@]}" --clock-rate "$rate" run "$work/tanks/t1.lmn" 1
done
for days in 0 3651 soon; do
  expect 2 "--later must be a whole number from 1 to 3650, not '$days'" \
    "${host[@]}" --later "$days" run "$work/tanks/t1.lmn" 1
done
expect 2 "unknown command 'swim'" "${host[@]}" swim
expect 2 "unknown option or value: --lang de" "${host[@]}" --lang de run x.lmn 1
[ ! -e "$work/tanks/bad.lmn" ] || { echo "FAILED: a refused new made a file"; failures=$((failures + 1)); }

expect 0 "New done" "${host[@]}" new "$work/tanks/t1.lmn" 640 480
tank_sum=$(md5sum < "$work/tanks/t1.lmn")
victim_sum=$(md5sum < "$work/tanks/victim.txt")
expect 1 "already exists; give --replace" "${host[@]}" new "$work/tanks/t1.lmn" 800 600
expect 1 "already exists; give --replace" "${host[@]}" --answer no new "$work/tanks/victim.txt" 640 480
unchanged "$work/tanks/t1.lmn" "$tank_sum"
unchanged "$work/tanks/victim.txt" "$victim_sum"
expect 0 "New done" "${host[@]}" --replace new "$work/tanks/t1.lmn" 800 600

# A tank that cannot be one is refused with its real reason, before the engine is asked.
expect 1 "nope.lmn: no such file" "${host[@]}" run "$work/tanks/nope.lmn" 1
expect 1 "nope.lmn: no such file" "${host[@]}" list "$work/tanks/nope.lmn" 9
expect 1 "nope.lmn: no such file" "${host[@]}" info "$work/tanks/nope.lmn"
expect 1 "is a folder, not an aquarium file" "${host[@]}" info "$work/tanks"
expect 1 "is a folder, not an aquarium file" "${host[@]}" snapshot "$work/tanks" "$work/x.png"
expect 1 "was not opened" "$bin/lumarind-host" --engine "$work/engine-en/Lumarind.so" \
  --lang en run "$work/tanks/victim.txt" 1
expect 0 "" "${host[@]}" run "$work/tanks/t1.lmn" 1
# A picture is not written over a file of several names (the others would keep the old one) nor
# through a link that loops, each refusal with its own reason; the file and its other name stay.
echo "a keeper's picture" > "$work/pic.png"
ln "$work/pic.png" "$work/pic-also.png"
ln -s "$work/loop.png" "$work/loop.png"
pic_sum=$(md5sum < "$work/pic.png")
expect 1 "NOT written: the file has other names (hard links), which a replacement would leave behind" \
  "${host[@]}" picture "$work/tanks/t1.lmn" 1 0 "$work/pic.png" 32 32
expect 1 "NOT written: the file cannot be replaced (it may not be written, or its link leads nowhere)" \
  "${host[@]}" picture "$work/tanks/t1.lmn" 1 0 "$work/loop.png" 32 32
unchanged "$work/pic.png" "$pic_sum"
unchanged "$work/pic-also.png" "$pic_sum"
# A damaged tank is called damaged, never locked or read-only; a read-only one is called so.
head -c 3000 "$work/tanks/t1.lmn" > "$work/tanks/truncated.lmn"
head -c 3000 /dev/urandom > "$work/tanks/garbage.lmn"
for damaged in truncated garbage; do
  out=$("${host[@]}" run "$work/tanks/$damaged.lmn" 0 2>&1)
  if [[ $out != *"$damaged.lmn was not opened: it is damaged or not an aquarium file"* ||
        $out == *"read-only"* || $out == *"読み取り専用です"* || $out == *"ロック"* ]]; then
    echo "FAILED: the $damaged tank:"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
done
cp "$work/tanks/t1.lmn" "$work/tanks/locked.lmn"
chmod a-w "$work/tanks/locked.lmn"
expect 1 "locked.lmn was not opened: it is read-only" "${host[@]}" run "$work/tanks/locked.lmn" 0
# The engine's set-up steps only with --verbose.
out=$("${host[@]}" run "$work/tanks/t1.lmn" 0 2>&1)
[[ $out != *"message 1026"* ]] || { echo "FAILED: set-up steps without --verbose"; failures=$((failures + 1)); }
expect 0 "message 1026" "${host[@]}" --verbose run "$work/tanks/t1.lmn" 0
expect 0 "lumarind-host " "${host[@]}" --version
# An item that the file does not hold is refused, and says so.
expect 1 "so there is no item 5" "${host[@]}" import "$work/tanks/t1.lmn" \
  "$(ls "$data"/items/foods/*.fd | head -1)" 9 5

# --later alone puts the engine's clock whole days on, --clock-rate alone makes it run faster: the
# tank's clock, stored at closing, is that far ahead of one run at the same time without them.
clock_of() { "${host[@]}" info "$1" | sed -n 's/^clock \([0-9]*\) .*/\1/p'; }
for tank in later rate plain; do cp "$work/tanks/t1.lmn" "$work/tanks/$tank.lmn"; done
expect 0 "" "${host[@]}" --later 1 run "$work/tanks/later.lmn" 0
expect 0 "" "${host[@]}" --clock-rate 100 run "$work/tanks/rate.lmn" 30
expect 0 "" "${host[@]}" run "$work/tanks/plain.lmn" 0
plain=$(clock_of "$work/tanks/plain.lmn")
later=$(( $(clock_of "$work/tanks/later.lmn") - plain ))
rate=$(( $(clock_of "$work/tanks/rate.lmn") - plain ))
(( later > 86400 - 60 && later <= 86400 )) ||
  { echo "FAILED: --later 1 put the clock $later seconds on"; failures=$((failures + 1)); }
(( rate >= 20 )) ||
  { echo "FAILED: --clock-rate 100 left the clock $rate seconds ahead"; failures=$((failures + 1)); }

LUMARIND_SYSTEM_ROOT=$work/bare-root expect 1 "is not set up for this user; run once:" \
  "${host[@]}" new "$work/tanks/t2.lmn" 640 480

[ "$failures" = 0 ] && echo "lumarind-host manners: ok"
[ "$failures" = 0 ]
