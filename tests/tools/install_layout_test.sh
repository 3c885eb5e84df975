#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the usual layout, a first start of the installed
# program that writes the per-user settings itself, the engine driven from the installed folder,
# and nothing written into the installation meanwhile.
#   install_layout_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/lumarind lib/lumarind/Lumarind.so lib/lumarind/lumarind.rez lib/lumarind/LMDSOUND.so \
         lib/lumarind/LM_WAVES.REZ lib/lumarind/liblumarind_platform.so lib/lumarind/lumarind-host \
         lib/lumarind/lumarind-system-setup lib/lumarind/updater.so lib/lumarind/Updater.rez \
         lib/lumarind/lumarind-update lib/lumarind/en/lumarind.rez lib/lumarind/rez \
         share/applications/lumarind.desktop share/mime/packages/lumarind-aquarium.xml \
         share/icons/hicolor/16x16/apps/lumarind.png share/icons/hicolor/48x48/apps/lumarind.png \
         share/icons/hicolor/256x256/apps/lumarind.png share/lumarind/translations/lumarind_en.qm; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
# A PNG's signature, then the IHDR chunk with the width and height as big-endian words.
[ "$(od -An -tx1 -j12 -N12 "$prefix/share/icons/hicolor/48x48/apps/lumarind.png" | tr -d ' \n')" = \
  494844520000003000000030 ] || fail "the 48 x 48 icon is not a 48 x 48 PNG"
grep -q '^MimeType=application/x-lumarind-aquarium;' "$prefix/share/applications/lumarind.desktop" ||
  fail "the desktop entry does not open aquariums"
grep -q 'glob pattern="\*.lmn"' "$prefix/share/mime/packages/lumarind-aquarium.xml" ||
  fail "no .lmn file type"

chmod -R a-w "$prefix"
state() { find "$prefix" -type f -printf '%p %s %T@\n' | sort; }
before=$(state)
export LUMARIND_SYSTEM_ROOT=$work/root QT_QPA_PLATFORM=offscreen
# The program ends as soon as its event loop runs (the set-up is done before it).
export LUMARIND_SCREENSHOT=$work/first.png LUMARIND_SCREENSHOT_SECONDS=0
# Runs PROGRAM with the environment settings NAME=VALUE... given after it; what it wrote goes to
# $out. A program whose first-start set-up failed finds no engine and waits on a message nobody
# answers here (a signal does not end it either): it is killed as soon as it says so, or when it
# has not ended after a minute, and this fails.
run_program() {
  local program=$1
  shift
  env "$@" "$program" >"$work/program.out" 2>&1 &
  local pid=$! deadline=$(($(date +%s) + 60)) status=0
  while kill -0 $pid 2>/dev/null; do
    if grep -q "set-up .* failed" "$work/program.out"; then
      { kill -KILL $pid; wait $pid; } 2>/dev/null || true
      fail "the first start's set-up failed: $(cat "$work/program.out")"
    fi
    if [ "$(date +%s)" -ge $deadline ]; then
      { kill -KILL $pid; wait $pid; } 2>/dev/null || true
      fail "the program did not end within a minute: $(cat "$work/program.out")"
    fi
    sleep 0.1
  done
  wait $pid || status=$?
  out=$(cat "$work/program.out")
  return $status
}
# Its first start in a Japanese locale keeps the Japanese edition; the locale changed later does
# not switch it.
run_program "$prefix/bin/lumarind" LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8 || fail "first start: $out"
[[ $out == *"first start: the settings for $prefix/lib/lumarind were written"* ]] ||
  fail "the first start did not set up: $out"
grep -q "^Edition=text:ja\$" "$work/root/settings/current_user.txt" ||
  fail "the first start did not keep the locale's edition: $(cat "$work/root/settings/current_user.txt")"
[ -f "$work/root/windows/lumarind.bin" ] || fail "no global data file after the first start"
run_program "$prefix/bin/lumarind" LC_ALL=en_US.UTF-8 || fail "second start: $out"
[[ $out != *"first start"* ]] || fail "the set-up ran twice"
grep -q "^Edition=text:ja\$" "$work/root/settings/current_user.txt" ||
  fail "another locale switched the edition: $(cat "$work/root/settings/current_user.txt")"
# The English edition's windows find their texts in the installation.
run_program "$prefix/bin/lumarind" LUMARIND_SYSTEM_ROOT="$work/english" LC_ALL=en_US.UTF-8 ||
  fail "English first start: $out"
grep -q "^Edition=text:en\$" "$work/english/settings/current_user.txt" ||
  fail "an English locale did not choose English: $(cat "$work/english/settings/current_user.txt")"
[[ $out != *"cannot load the English texts"* ]] || fail "the English texts are not found: $out"
# A copy of the program away from the installation's shared files says that it cannot load them
# and starts all the same.
mkdir -p "$work/moved/bin"
cp "$prefix/bin/lumarind" "$work/moved/bin/"
ln -s "$prefix/lib" "$work/moved/lib"
run_program "$work/moved/bin/lumarind" LUMARIND_SYSTEM_ROOT="$work/english" LC_ALL=en_US.UTF-8 ||
  fail "start without the English texts: $out"
[[ $out == *"lumarind: cannot load the English texts from $work/moved/bin/"* ]] ||
  fail "the missing English texts were not said: $out"

# The tools a user types are on the PATH of the installation, and each answers --help (on
# standard output, nothing else written) and --version.
export PATH=$prefix/bin:$PATH
for tool in lumarind lumarind-host lumarind-spawn lumarind-system-setup lumarind-update \
            lumarind-upgrade lumarind-rez; do
  [ "$(command -v "$tool")" = "$prefix/bin/$tool" ] || fail "$tool is not on the PATH"
  out=$("$tool" --help 2>"$work/err") || fail "$tool --help failed"
  [[ $out == "usage: $tool "* ]] && [ ! -s "$work/err" ] || fail "$tool --help: $out $(cat "$work/err")"
  out=$("$tool" --version) || fail "$tool --version failed"
  [[ $out == "$tool "[0-9]*.[0-9]* ]] || fail "$tool --version: $out"
done
[ "$(state)" = "$before" ] || fail "--help wrote into the installation"

# lumarind-host in a user's first session does the program's first-start set-up itself.
fresh=$work/fresh-root
out=$(LUMARIND_SYSTEM_ROOT=$fresh lumarind-host new "$work/first.lmn" 640 480 2>&1) ||
  fail "lumarind-host's first start: $out"
[[ $out == *"first start: the settings for $prefix/lib/lumarind were written"* ]] ||
  fail "lumarind-host's first start did not set up: $out"
[[ $out != *"message 1026"* ]] || fail "set-up steps printed without --verbose: $out"
LUMARIND_SYSTEM_ROOT=$fresh lumarind-system-setup --bogus 2>/dev/null && fail "a bad option was taken"
LUMARIND_SYSTEM_ROOT=$fresh lumarind-system-setup "$work" 2>/dev/null && fail "a folder without the engine was taken"
grep -q "Path=text:$prefix/lib/lumarind;$prefix/bin\$" "$fresh/settings/current_user.txt" ||
  fail "the refused set-ups changed the settings: $(cat "$fresh/settings/current_user.txt")"
# The upgrade finds the installation that the first start set up: the engine and the program.
out=$(LUMARIND_SYSTEM_ROOT=$fresh lumarind-upgrade --find) || fail "lumarind-upgrade --find: $out"
[[ $out == *"engine folder: $prefix/lib/lumarind"* && $out == *"program folder: $prefix/bin"* ]] ||
  fail "the upgrade does not find the installation: $out"

# The editions: a new Japanese aquarium holds no food; the English edition, chosen once as the
# user's setting, gives two foods and four medicines with English texts.
count() { LUMARIND_SYSTEM_ROOT=$fresh lumarind-host list "$1" "$2" 100 2>/dev/null | wc -l; }
[ "$(count "$work/first.lmn" 9)" = 0 ] || fail "a Japanese aquarium holds food"
LUMARIND_SYSTEM_ROOT=$fresh lumarind-system-setup --edition en || fail "choosing English"
LUMARIND_SYSTEM_ROOT=$fresh lumarind-host new "$work/english.lmn" 640 480 2>/dev/null ||
  fail "new in English"
[ "$(count "$work/english.lmn" 9)" = 2 ] || fail "the English aquarium has not two foods"
[ "$(count "$work/english.lmn" 10)" = 4 ] || fail "the English aquarium has not four medicines"
LUMARIND_SYSTEM_ROOT=$fresh lumarind-host list "$work/english.lmn" 9 100 2>/dev/null |
  grep -q "Staple Food" || fail "the English foods are not named in English"
out=$(LUMARIND_SYSTEM_ROOT=$fresh lumarind-host run "$work/missing.lmn" 1 2>&1) && fail "a missing tank ran"
[[ $out == *"no such file"* ]] || fail "a missing tank: $out"

host=$prefix/lib/lumarind/lumarind-host
"$host" new "$work/tank.lmn" 640 480 >/dev/null 2>&1 || fail "new from the installed engine"
"$host" run "$work/tank.lmn" 1 >/dev/null 2>&1 || fail "run from the installed engine"
"$host" info "$work/tank.lmn" | grep -q 640 || fail "info"
[ "$(state)" = "$before" ] || fail "the installation was written: $(diff <(echo "$before") <(state))"
echo "install layout: ok"
