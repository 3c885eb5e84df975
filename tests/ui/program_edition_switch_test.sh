#!/usr/bin/env bash
# The edition switch reaches the real program at its next start: under Xvfb, the program started
# on a tank in the Japanese edition shows its toolbar as "ツールバー"; `lumarind-system-setup
# --edition en` while it runs leaves the open program as it is; started again, its windows are
# English ("Toolbar"). The windows are told by their titles on the X server (xwininfo).
# Arguments: lumarind, lumarind-host, lumarind-system-setup, the engine's folder.
set -euo pipefail
program=$1 host=$2 setup=$3 engine_folder=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LUMARIND_SYSTEM_ROOT="$work/root" ALSOFT_DRIVERS=null
mkdir -p "$LUMARIND_SYSTEM_ROOT"
"$setup" --edition ja "$engine_folder" 2>/dev/null
"$host" --engine "$engine_folder/Lumarind.so" new "$work/switch.lmn" 640 480 2>/dev/null
unset DISPLAY WAYLAND_DISPLAY

# -noreset: the X server resets when its last client leaves and drops a client connecting
# meanwhile, as the second start, which follows the first program's exit, can be.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  program=$1 tank=$2 setup=$3
  export QT_QPA_PLATFORM=xcb
  fail() { echo "$1" >&2; exit 1; }
  deadline=$(($(date +%s) + 60))
  windows() { xwininfo -root -tree 2>/dev/null; }
  # Waits until a window whose title begins with $1 shows, while the program runs.
  wait_for() {
    until windows | grep -q "\"$1"; do
      kill -0 $pid 2>/dev/null || fail "the program ended before \"$1\" showed"
      [ "$(date +%s)" -lt $deadline ] || fail "no window \"$1\" by the deadline"
      sleep 0.2
    done
  }
  stop() {
    kill -TERM $pid
    wait $pid || fail "the program did not end cleanly"
  }

  "$program" "$tank" 2>/dev/null & pid=$!
  wait_for "ツールバー"
  wait_for "LUMARIND - SWITCH"
  out=$("$setup" --edition en 2>&1) || fail "--edition en: $out"
  [[ $out == *"edition set to en"* ]] || fail "--edition en said: $out"
  windows | grep -q "\"ツールバー\"" || fail "the open program changed its language"
  stop

  "$program" "$tank" 2>/dev/null & pid=$!
  wait_for "Toolbar"
  wait_for "LUMARIND - SWITCH"
  ! windows | grep -q "\"ツールバー\"" || fail "a Japanese toolbar after the switch"
  stop' _ "$program" "$work/switch.lmn" "$setup"
echo "the edition switch reached the program at its next start"
