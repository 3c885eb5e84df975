#!/usr/bin/env bash
# The real program under Xvfb on a generated tank with three fish: its screenshot shows the window
# with its menu bar over the tank picture and the fish in it; with LUMARIND_START_TIMING it prints
# when the tank picture first showed the engine's drawing and ends; SIGTERM ends it cleanly (the
# aquarium closed and written back, the engine unregistered, the one-copy lock given up).
# Arguments: lumarind, lumarind-host, lumarind-system-setup, the engine's folder, the checker,
# the tool that stocks a tank with fish, the screenshot to write.
set -euo pipefail
program=$1 host=$2 setup=$3 engine_folder=$4 checker=$5 stock=$6 screenshot=$7
# The runs of the program keep within one deadline, well inside CTest's limit of 120 s, so that
# a step that never comes is named, with what the program wrote, instead of the test being cut
# off without a word.
deadline=$(($(date +%s) + 90))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LUMARIND_SYSTEM_ROOT="$work/root" ALSOFT_DRIVERS=null
mkdir -p "$LUMARIND_SYSTEM_ROOT"
"$setup" --edition ja "$engine_folder" >/dev/null
"$host" --engine "$engine_folder/Lumarind.so" new "$work/sample.lmn" 640 480 2>/dev/null
"$stock" "$work/sample.lmn"
unset DISPLAY WAYLAND_DISPLAY

# The program saves its screenshot and ends once its tank picture has first shown the engine's
# drawing; one that has not by the deadline is stopped and fails.
rm -f "$screenshot"
status=0
LUMARIND_SCREENSHOT="$screenshot" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  timeout -k 5 $((deadline - $(date +%s))) "$program" "$work/sample.lmn" 2>"$work/stderr" ||
  status=$?
if [ "$status" = 124 ] || [ "$status" = 137 ]; then
  cat "$work/stderr" >&2
  echo "the tank picture did not show the engine's drawing before the deadline" >&2
  exit 1
elif [ "$status" != 0 ]; then
  cat "$work/stderr" >&2
  echo "the program failed with status $status" >&2
  exit 1
fi
"$checker" "$screenshot" --fish

# LUMARIND_START_TIMING (tools/start_time.sh): the wall clock of the first drawing, between the
# launch and the end, printed on standard output; then the program ends by itself.
launched=$(date +%s)
status=0
out=$(LUMARIND_START_TIMING=1 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  timeout -k 5 $((deadline - $(date +%s))) "$program" "$work/sample.lmn" 2>"$work/stderr") ||
  status=$?
ended=$(date +%s)
drawn=$(sed -n 's/^first drawing at \([0-9]*\)\.[0-9]\{9\}$/\1/p' <<<"$out")
if [ "$status" != 0 ] || [ -z "$drawn" ] || [ "$drawn" -lt "$launched" ] ||
   [ "$drawn" -gt "$ended" ]; then
  cat "$work/stderr" >&2
  echo "LUMARIND_START_TIMING: status $status (124, 137: it did not end by itself); printed:" >&2
  echo "$out" >&2
  exit 1
fi

# SIGTERM while the tank runs: exit status 0 and the file written back by Close (its modification
# time, to the nanosecond, and size). The signal comes once the aquarium is open: its name is in
# the main window's title. A step that has not come by the deadline is named, with the program's
# threads when it still runs (and gdb is at hand), and the program is killed.
before=$(stat -c '%y %s' "$work/sample.lmn")
status=0
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  program=$1 tank=$2 deadline=$3
  "$program" "$tank" & pid=$!
  running() { kill -0 $pid 2>/dev/null; }
  give_up() {
    echo "SIGTERM: no $1 by the deadline" >&2
    if running; then
      if command -v gdb >/dev/null; then
        gdb -p $pid -batch -ex "thread apply all bt" </dev/null >&2 2>&1 || true
      fi
      kill -KILL $pid
    fi
    exit 1
  }
  until xwininfo -root -tree 2>/dev/null | grep -q "LUMARIND - SAMPLE"; do
    if ! running; then
      status=0
      wait $pid || status=$?
      echo "SIGTERM: the program ended (status $status) before its title named the aquarium" >&2
      exit 1
    fi
    [ "$(date +%s)" -lt "$deadline" ] || give_up "main window titled with the aquarium"
    sleep 0.1
  done
  kill -TERM $pid
  while running; do
    [ "$(date +%s)" -lt "$deadline" ] || give_up "end of the program after the signal"
    sleep 0.1
  done
  wait $pid' _ "$program" "$work/sample.lmn" "$deadline" 2>"$work/stderr" || status=$?
if [ "$status" != 0 ]; then
  cat "$work/stderr" >&2
  echo "SIGTERM: the program did not close cleanly (status $status)" >&2
  exit 1
fi
after=$(stat -c '%y %s' "$work/sample.lmn")
if [ "$before" = "$after" ]; then
  echo "SIGTERM: the aquarium was not written back" >&2
  exit 1
fi
echo "screenshot checked: $screenshot; SIGTERM closed the aquarium"
