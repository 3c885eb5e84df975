#!/usr/bin/env bash
# The real program under Xvfb: a message it shows before its main loop runs ends on a termination
# signal, as the running program does. The second start's "already running" ends on SIGTERM while
# the first copy runs on (and ends on its own SIGTERM); the missing engine's message ends on SIGINT.
# Arguments: lumarind, lumarind-system-setup, the engine's folder.
set -euo pipefail
program=$1 setup=$2 engine_folder=$3
deadline=$(($(date +%s) + 90))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null
# A system root set up on the engine, and one whose engine folder lost its engine.
mkdir -p "$work/root" "$work/lost-root" "$work/lost"
LUMARIND_SYSTEM_ROOT=$work/root "$setup" --edition ja "$engine_folder" >/dev/null 2>&1
cp "$engine_folder/Lumarind.so" "$work/lost/"
LUMARIND_SYSTEM_ROOT=$work/lost-root "$setup" --edition ja "$work/lost" >/dev/null 2>&1
rm "$work/lost/Lumarind.so"
unset DISPLAY WAYLAND_DISPLAY

# -noreset: a start that follows the end of the copy before it is otherwise dropped by the server's
# reset when the machine is busy.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  program=$1 work=$2 deadline=$3
  running() { kill -0 "$1" 2>/dev/null; }
  # shows PID TITLE: a window of process PID titled TITLE is on the screen.
  shows() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk "/^ +0x/ {print \$1}"); do
      xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q " = $1\$" || continue
      xprop -id "$id" WM_NAME 2>/dev/null | grep -q "= \"$2\"\$" || continue
      xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && return 0
    done
    return 1
  }
  give_up() {
    echo "$1" >&2
    exit 1
  }
  # until_shown PID TITLE WHAT
  until_shown() {
    until shows "$1" "$2"; do
      running "$1" || give_up "$3: the program ended before its window showed"
      [ "$(date +%s)" -lt "$deadline" ] || give_up "$3: no window by the deadline"
      sleep 0.1
    done
  }
  # ends_on SIGNAL PID WHAT: the signal ends the process by the deadline.
  ends_on() {
    kill -"$1" "$2"
    while running "$2"; do
      [ "$(date +%s)" -lt "$deadline" ] || { kill -KILL "$2"; give_up "$3: still running after SIG$1"; }
      sleep 0.1
    done
    wait "$2" || true
  }

  export LUMARIND_SYSTEM_ROOT=$work/root
  "$program" & first=$!
  until_shown $first "Welcome to LUMARIND" "first copy"
  "$program" & second=$!
  until_shown $second LUMARIND "second copy"
  ends_on TERM $second "the second copy'"'"'s \"already running\""
  running $first || give_up "the first copy ended with the second"
  ends_on TERM $first "the first copy"

  export LUMARIND_SYSTEM_ROOT=$work/lost-root
  "$program" & lost=$!
  until_shown $lost LUMARIND "no engine"
  ends_on INT $lost "the missing engine'"'"'s message"
' _ "$program" "$work" "$deadline"
echo "messages before the main loop end on a signal: ok"
