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
         lib/lumarind/lumarind-update share/lumarind/en/lumarind.rez \
         share/applications/lumarind.desktop share/mime/packages/lumarind-aquarium.xml \
         share/icons/hicolor/16x16/apps/lumarind.png share/icons/hicolor/48x48/apps/lumarind.png \
         share/icons/hicolor/256x256/apps/lumarind.png; do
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
export LUMARIND_SCREENSHOT=$work/first.png LUMARIND_SCREENSHOT_SECONDS=1
out=$("$prefix/bin/lumarind" 2>&1) || fail "first start: $out"
[[ $out == *"first start: the settings for $prefix/lib/lumarind were written"* ]] ||
  fail "the first start did not set up: $out"
[ -f "$work/root/windows/lumarind.bin" ] || fail "no global data file after the first start"
out=$("$prefix/bin/lumarind" 2>&1) || fail "second start: $out"
[[ $out != *"first start"* ]] || fail "the set-up ran twice"

host=$prefix/lib/lumarind/lumarind-host
"$host" new "$work/tank.lmn" 640 480 >/dev/null 2>&1 || fail "new from the installed engine"
"$host" run "$work/tank.lmn" 1 >/dev/null 2>&1 || fail "run from the installed engine"
"$host" info "$work/tank.lmn" | grep -q 640 || fail "info"
[ "$(state)" = "$before" ] || fail "the installation was written: $(diff <(echo "$before") <(state))"
echo "install layout: ok"
