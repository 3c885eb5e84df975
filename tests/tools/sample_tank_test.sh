#!/usr/bin/env bash
# The sample aquarium of `make run` (tools/sample_tank/make_sample.sh): a new tank stocked from the
# generated data holds one fish of every species it does not leave out, the plants, accessories,
# gravel and backdrop of the sample description and every shipped food and medicine, and the
# shipped files stay as they were (they may be an installation's templates); the engine opens it
# and draws it; no fish is eaten in its first month and none dies in its first week; fish fed once
# eat within a minute; a description that names a missing item leaves the tank as it was. The
# sample of the English edition (the edition the program starts in, as `make run` asks
# lumarind-system-setup for it) holds the English edition's fish, their names English.
#   sample_tank_test.sh BIN_DIR DATA_DIR SYSTEM_SETUP REZ RECIPE OUT_PNG
set -uo pipefail
bin=$1 data=$2 setup=$3 rez=$4 recipe=$5 out_png=$6
source "$(dirname "$0")/staged_engine.sh"
stage_engine "$bin" "$setup" "$bin"/GP*.rez "$bin"/aw*.rez "$bin/kf.rez"
fail() { echo "FAILED: $*"; exit 1; }

tank=$work/sample.lmn
maker=$(dirname "$0")/../../tools/sample_tank/make_sample.sh
shipped() { (cd "$data" && find items backdrops fish-types -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(shipped)
before_shipped=$before
bash "$maker" "$tank" "$recipe" "$data" "$bin/lumarind-sample-tank" "${host[@]}" ||
  fail "making the sample"
[ "$(shipped)" = "$before" ] || fail "making the sample changed the shipped items"
[ ! -e "$tank.stocking" ] || fail "the work copy was left behind"

listing=$("$rez" list "$tank")
# count TYPE: how many resources of TYPE the tank holds.
count() { awk -v t="$1" '$1 == t' <<<"$listing" | wc -l; }
# Every fish type but those the description leaves out.
species=$(python3 -c 'import glob, json, os, sys
left_out = json.load(open(sys.argv[1])).get("left_out", [])
types = [os.path.basename(t)[:-4] for t in glob.glob(sys.argv[2] + "/fish-types/*.fty")]
print(len([t for t in types if t not in left_out]))' "$recipe" "$data")
[ "$(count FshI)" = "$species" ] || fail "$(count FshI) fish for $species species"
plants=$(grep -c '"file": ' <(sed -n '/"plants"/,/\]/p' "$recipe"))
[ "$(count PlPI)" = "$plants" ] || fail "$(count PlPI) plants, the description has $plants"
[ "$(count AccI)" = 3 ] || fail "$(count AccI) accessories"
grep -q '^BAPC  *4011 ' <<<"$listing" || fail "no backdrop"
grep -q '^Grvl  *4020 ' <<<"$listing" || fail "no gravel"

# Every shipped food and medicine is in stock, as a keeper's import puts it there.
for kind in "9 foods fd" "10 medicines med"; do
  read -r code folder ending <<<"$kind"
  shipped=$(ls "$data/items/$folder"/*."$ending" | wc -l)
  stocked=$("${host[@]}" list "$tank" "$code" 100 2>/dev/null | wc -l)
  [ "$stocked" = "$shipped" ] || fail "$stocked $folder in stock, $shipped shipped"
done

# The engine names every species once.
names=$("${host[@]}" list "$tank" 2 200 2>/dev/null | cut -f3 | sort -u | wc -l)
[ "$names" = "$species" ] || fail "the engine lists $names species"
# A month left alone, caught up at the opening as the engine catches up a tank that lay closed:
# nobody is eaten. Its first week has no death at all; later the unfed fish starve and the water
# fouls, as in any tank nobody keeps.
cp "$tank" "$work/month.lmn"
"${host[@]}" --later 30 run "$work/month.lmn" 1 >/dev/null 2>"$work/month" ||
  fail "a month on: $(cat "$work/month")"
! grep -q "code 2425 " "$work/month" || fail "a fish was eaten in the first month:
$(grep -A3 "code 2425 " "$work/month")"
cp "$tank" "$work/week.lmn"
"${host[@]}" --later 7 run "$work/week.lmn" 1 >/dev/null 2>"$work/week" ||
  fail "a week on: $(cat "$work/week")"
! grep -q "code 2405 " "$work/week" || fail "a fish died in the first week:
$(grep -A3 "code 2405 " "$work/week")"
"${host[@]}" snapshot "$tank" "$out_png" 2 >/dev/null 2>&1 || fail "snapshot"

# Fed once and left a minute, some fish has eaten: its fullness (detail 211) rose. The engine's
# clock runs a hundred times as fast, so the minute passes in 0.6 seconds; what is still in the
# water when the tank closes goes to the fish that like it, so the rise does not depend on how far
# the worker got meanwhile.
fullness() { "${host[@]}" list "$tank" 2 211 2>/dev/null | cut -f1,3 | sort -k1,1; }
before=$(fullness)
[ -n "$before" ] || fail "no fish fullness listed"
"${host[@]}" --clock-rate 100 --feed run "$tank" 60 >/dev/null 2>"$work/fed" ||
  fail "feeding run: $(cat "$work/fed")"
grep -q "food dropped" "$work/fed" || fail "no food dropped: $(cat "$work/fed")"
after=$(fullness)
rose=$(join <(echo "$before") <(echo "$after") | awk '$3 > $2' | wc -l)
[ "$rose" -gt 0 ] || fail "no fish ate; fullness before and after:
$(join <(echo "$before") <(echo "$after"))"

# A description that names its fish gets each of them of the sex it names (the neon tetra's genes
# do not decide it).
python3 - "$recipe" "$work/named.json" <<'PY'
import json, sys
recipe = json.load(open(sys.argv[1]))
recipe.pop("left_out", None)
recipe["fish"] = [{"type": "0200-neon-tetra", "sex": sex} for sex in ("M", "F", "F")]
json.dump(recipe, open(sys.argv[2], "w"))
PY
"${host[@]}" new "$work/named.lmn" 640 480 >/dev/null 2>&1 || fail "a tank for the named fish"
"$bin/lumarind-sample-tank" "$work/named.lmn" "$work/named.json" "$data" ||
  fail "stocking the named fish"
sexes=$("${host[@]}" list "$work/named.lmn" 2 201 2>/dev/null | cut -f3 | tr '\n' ' ')
[ "$sexes" = "オス メス メス " ] || fail "the named fish are of the sexes $sexes, not male, female, female"

# A description naming a plant file that does not exist: refused, the tank unchanged.
sed 's/"vallisneria"/"no-such-plant"/' "$recipe" > "$work/bad.json"
before=$(md5sum < "$tank")
if "$bin/lumarind-sample-tank" "$tank" "$work/bad.json" "$data" 2>"$work/err"; then
  fail "a missing plant file was accepted"
fi
grep -q "no-such-plant" "$work/err" || fail "the error does not name the file: $(cat "$work/err")"
[ "$(md5sum < "$tank")" = "$before" ] || fail "a refused stocking changed the tank"
[ ! -e "$tank.stocking" ] || fail "the work copy of a refused stocking was left behind"
# A missing tank, description or items folder is named in plain words, not as a raw error of the
# file system.
for args in "$work/none.lmn|$recipe|$data|$work/none.lmn: no such aquarium file" \
            "$tank|$work/none.json|$data|$work/none.json: no such description" \
            "$tank|$recipe|$work/gone|$work/gone: no such folder"; do
  IFS='|' read -r a_tank a_recipe a_share said <<< "$args"
  if "$bin/lumarind-sample-tank" "$a_tank" "$a_recipe" "$a_share" 2>"$work/err"; then
    fail "lumarind-sample-tank accepted $args"
  fi
  [[ $(cat "$work/err") == "lumarind-sample-tank: $said"* ]] || fail "wanted '$said': $(cat "$work/err")"
  ! grep -q "filesystem error" "$work/err" || fail "a raw error: $(cat "$work/err")"
done
[ "$(md5sum < "$tank")" = "$before" ] || fail "a refused stocking changed the tank"

# The edition the program starts in: the one set, else the locale's (ja: Japanese, else English).
for row in "ja_JP.UTF-8||ja" "en_US.UTF-8||en" "C||en" "||en" "en_US.UTF-8|ja|ja" \
           "ja_JP.UTF-8|en|en"; do
  IFS='|' read -r locale set want <<<"$row"
  root=$work/edition-root
  rm -rf "$root" && mkdir -p "$root"
  if [ -n "$set" ]; then
    LUMARIND_SYSTEM_ROOT=$root "$setup" --edition "$set" >/dev/null 2>&1 || fail "--edition $set"
  fi
  got=$(env -u LC_ALL -u LC_MESSAGES LANG="$locale" LUMARIND_SYSTEM_ROOT="$root" \
        "$setup" --print-edition) || fail "--print-edition"
  [ "$got" = "$want" ] || fail "locale '$locale', edition set '$set': --print-edition $got"
done

# The English sample: its fish are the English edition's, named in English, and so are its foods.
# The Japanese sample's fish are named in Japanese.
has_japanese() { LC_ALL=C grep -q '[^ -~]'; }
mkdir -p "$work/engine/en"
cp "$bin/en/lumarind.rez" "$work/engine/en/"
bash "$maker" --edition en "$work/english.lmn" "$recipe" "$data" "$bin/lumarind-sample-tank" \
  "${host[@]}" || fail "making the English sample"
[ "$(shipped)" = "$before_shipped" ] || fail "making the English sample changed the shipped items"
english=$("${host[@]}" --lang en list "$work/english.lmn" 2 100 2>/dev/null | cut -f3)
[ "$(wc -l <<<"$english")" = "$species" ] || fail "the English sample lists $english"
! has_japanese <<<"$english" || fail "the English sample's fish are named $english"
foods=$("${host[@]}" --lang en list "$work/english.lmn" 9 100 2>/dev/null | cut -f3)
[ -n "$foods" ] && ! has_japanese <<<"$foods" || fail "the English sample's foods: $foods"
japanese=$("${host[@]}" list "$tank" 2 100 2>/dev/null | cut -f3)
has_japanese <<<"$japanese" || fail "the Japanese sample's fish are named $japanese"
echo "sample tank: ok"
