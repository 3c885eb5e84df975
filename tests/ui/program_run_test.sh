#!/usr/bin/env bash
# The real program under Xvfb on a generated tank with three fish: its screenshot shows the window
# with its menu bar over the tank picture and the fish in it; SIGTERM ends it cleanly (the
# aquarium closed and written back, the engine unregistered, the one-copy lock given up).
# Arguments: lumarind, lumarind-host, lumarind-system-setup, the engine's folder, the checker,
# the tool that stocks a tank with fish, the screenshot to write.
set -euo pipefail
program=$1 host=$2 setup=$3 engine_folder=$4 checker=$5 stock=$6 screenshot=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LUMARIND_SYSTEM_ROOT="$work/root" ALSOFT_DRIVERS=null
mkdir -p "$LUMARIND_SYSTEM_ROOT"
"$setup" "$engine_folder" >/dev/null
"$host" --engine "$engine_folder/Lumarind.so" new "$work/sample.lmn" 640 480 2>/dev/null
"$stock" "$work/sample.lmn"
unset DISPLAY WAYLAND_DISPLAY

# The program saves its screenshot and ends once its tank picture has first shown the engine's
# drawing; one that never shows it is ended after a minute and fails.
rm -f "$screenshot"
status=0
LUMARIND_SCREENSHOT="$screenshot" xvfb-run -a -s "-screen 0 1280x1024x24" \
  timeout 60 "$program" "$work/sample.lmn" 2>"$work/stderr" || status=$?
if [ "$status" = 124 ]; then
  cat "$work/stderr" >&2
  echo "the tank picture did not show the engine's drawing within 60 s" >&2
  exit 1
elif [ "$status" != 0 ]; then
  cat "$work/stderr" >&2
  echo "the program failed with status $status" >&2
  exit 1
fi
"$checker" "$screenshot" --fish

# SIGTERM while the tank runs: exit status 0 and the file written back by Close (its modification
# time, to the nanosecond, and size). The signal comes once the aquarium is open: its name is in
# the main window's title. A program that never opens it is ended after a minute and fails.
before=$(stat -c '%y %s' "$work/sample.lmn")
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  "$0" "$1" & pid=$!
  tries=0
  until xwininfo -root -tree 2>/dev/null | grep -q "LUMARIND - SAMPLE"; do
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || break
    sleep 0.1
  done
  kill -TERM $pid
  wait $pid' "$program" "$work/sample.lmn" 2>"$work/stderr" || status=$?
if [ "$status" != 0 ]; then
  cat "$work/stderr" >&2
  echo "SIGTERM: the program ended with status $status" >&2
  exit 1
fi
after=$(stat -c '%y %s' "$work/sample.lmn")
if [ "$before" = "$after" ]; then
  echo "SIGTERM: the aquarium was not written back" >&2
  exit 1
fi
echo "screenshot checked: $screenshot; SIGTERM closed the aquarium"
