#!/usr/bin/env bash
# The real program started with a tank named on its command line refreshes its open windows for
# the whole run: under Xvfb, on a tank whose light timer switches the lamp off some seconds after
# the start, the toolbar (shown, as no setting hides it) changes its look once the lamp is off,
# the engine's change notice having reached it. Arguments: lumarind, lumarind-host,
# lumarind-system-setup, the engine's folder, the tool that stocks a tank, the screen reader.
set -euo pipefail
program=$1 host=$2 setup=$3 engine_folder=$4 stock=$5 region_hash=$6
# The lamp goes off this long after the tank is stocked: time for the program to start and show
# its toolbar first, also on a busy machine.
lamp_off=20
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LUMARIND_SYSTEM_ROOT="$work/root" ALSOFT_DRIVERS=null
mkdir -p "$LUMARIND_SYSTEM_ROOT"
"$setup" --edition ja "$engine_folder" >/dev/null
"$host" --engine "$engine_folder/Lumarind.so" new "$work/lamp.lmn" 640 480 2>/dev/null
"$stock" "$work/lamp.lmn" $lamp_off
switch_at=$(($(date +%s) + lamp_off))
unset DISPLAY WAYLAND_DISPLAY

xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  program=$1 tank=$2 region_hash=$3 switch_at=$4
  export QT_QPA_PLATFORM=xcb
  "$program" "$tank" 2>/dev/null & pid=$!
  trap "kill -TERM $pid 2>/dev/null; wait $pid" EXIT
  fail() { echo "$1" >&2; exit 1; }
  # The toolbar window and its place: "WIDTHxHEIGHT+X+Y".
  toolbar() {
    xwininfo -root -tree 2>/dev/null | sed -n "s/.*\"ツールバー\".* \([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\) .*/\3 \4 \1 \2/p" | head -1
  }
  look() { "$region_hash" $place; }
  until place=$(toolbar) && [ -n "$place" ]; do
    kill -0 $pid 2>/dev/null || fail "the program ended before its toolbar showed"
    [ "$(date +%s)" -lt "$switch_at" ] || fail "the toolbar did not show before the lamp went off"
    sleep 0.2
  done
  # Its look with the lamp on, once two readings agree (it has been painted).
  before=$(look)
  until sleep 0.3 && now=$(look) && [ "$now" = "$before" ]; do before=$now; done
  [ "$(date +%s)" -lt "$switch_at" ] || fail "the toolbar was painted only after the lamp went off"
  # The lamp goes off at switch_at; the toolbar follows within the deadline.
  until [ "$(look)" != "$before" ]; do
    kill -0 $pid 2>/dev/null || fail "the program ended"
    [ "$(date +%s)" -lt $((switch_at + 30)) ] ||
      fail "the toolbar kept its look after the lamp went off: the change notice never reached it"
    sleep 0.3
  done' _ "$program" "$work/lamp.lmn" "$region_hash" "$switch_at"
echo "the toolbar followed the lamp going off"
