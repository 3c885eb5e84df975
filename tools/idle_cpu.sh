#!/usr/bin/env bash
# The program's CPU with the sample aquarium open and nobody at the controls: starts the staged
# program (as `make run` stages it) on a new sample under its own Xvfb, lets it settle, then reads
# the CPU time of the program (each thread) and of the X server from /proc over a measured spell.
# Prints each as a percentage of one core, with each thread's wake-ups (context switches) per
# second. Usage: tools/idle_cpu.sh [build] [seconds] [shown|minimised|hidden|names]
# minimised: the main window iconified through a window manager (openbox); hidden: withdrawn;
# names: shown with the fish's names on, switched on as a keeper does from the keyboard (Alt+O,
# N: the options menu's names item, which the toolbar's names button also runs), under openbox.
set -euo pipefail
build=${1:-build/release}
seconds=${2:-20}
window_state=${3:-shown}
case "$window_state" in
  shown | minimised | hidden | names) ;;
  *) echo "unknown window state: $window_state (shown, minimised, hidden or names)" >&2; exit 2 ;;
esac
settle=${LUMARIND_IDLE_SETTLE:-8}
stage=$(realpath -m "$build/stage")
engine_folder="$stage/lib/lumarind"
export LUMARIND_SYSTEM_ROOT=${LUMARIND_SYSTEM_ROOT:-$(realpath -m "$build/system-root")}
mkdir -p "$LUMARIND_SYSTEM_ROOT"
cmake --install "$build" --prefix "$stage" >/dev/null
"$engine_folder/lumarind-system-setup" "$engine_folder"
# A sample made now: an older one is caught up on open over the time it lay closed, and what
# happened meanwhile (a fish eaten, a note waiting for OK) would change what is measured.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tools/sample_tank/make_sample.sh "$work/idle.lmn" content/sample/sample.json \
  "$stage/share/lumarind" "$build/bin/lumarind-sample-tank" "$engine_folder/lumarind-host"

# Nanoseconds a thread has run, from its schedstat (clock ticks are too coarse: one is 0.05 % of
# a 20-second spell).
run_ns() { awk '{ print $1 }' "$1/schedstat" 2>/dev/null || echo 0; }
# Nanoseconds all of a process's present threads have run, as a whole number (awk would print a
# large sum with an exponent).
process_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f\n", n }'; }
# Context switches (voluntary and forced) of a process or thread, from its status.
switches() { awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' "$1" 2>/dev/null || echo 0; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=$(cat "$work/display")
[ -n "$display" ] || { echo "Xvfb did not start" >&2; kill "$xvfb"; exit 1; }
manager=
if [ "$window_state" = minimised ] || [ "$window_state" = names ]; then
  DISPLAY=":$display" openbox --sm-disable >/dev/null 2>&1 &
  manager=$!
fi
DISPLAY=":$display" "$stage/bin/lumarind" "$work/idle.lmn" >/dev/null 2>&1 &
program=$!
cleanup() {
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  [ -z "$manager" ] || kill "$manager" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
sleep "$settle"
kill -0 "$program" || { echo "the program ended before the measurement" >&2; exit 1; }
if [ "$window_state" != shown ]; then
  # The main window: the top-level window whose title begins "LUMARIND".
  main_window=$(DISPLAY=":$display" xwininfo -root -tree |
    awk '!found && $2 ~ /^"LUMARIND/ { print $1; found = 1 }')
  [ -n "$main_window" ] || { echo "the main window was not found" >&2; exit 1; }
  DISPLAY=":$display" python3 - "$main_window" "$window_state" <<'PY'
import ctypes, sys, time
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
window = ctypes.c_ulong(int(sys.argv[1], 16))
if sys.argv[2] == "minimised":
    done = x11.XIconifyWindow(display, window, 0)
elif sys.argv[2] == "hidden":
    done = x11.XWithdrawWindow(display, window, 0)
else:
    # The keys go to the focused main window through the XTEST extension, as if typed.
    xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
    class XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                    ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                    ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                    ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                    ("bits_per_pixel", ctypes.c_int)]
    class Attributes(ctypes.Structure):
        _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                    ("height", ctypes.c_int), ("rest", ctypes.c_byte * 256)]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    # Pixels of the labels' fill (the palette's grey BB) in the main window.
    def label_grey():
        attributes = Attributes()
        x11.XGetWindowAttributes(display, window, ctypes.byref(attributes))
        image = x11.XGetImage(display, window, 0, 0, attributes.width, attributes.height,
                              ctypes.c_ulong(0xFFFFFFFF), 2)  # ZPixmap
        if not image or image.contents.bits_per_pixel != 32:
            return 0
        i = image.contents
        pixels = ctypes.string_at(i.data, i.bytes_per_line * i.height)
        grey = bytes((0xBB, 0xBB, 0xBB))
        return sum(1 for k in range(0, len(pixels), 4) if pixels[k:k + 3] == grey)
    def key(symbol, press):
        code = x11.XKeysymToKeycode(display, ctypes.c_ulong(symbol))
        xtst.XTestFakeKeyEvent(display, code, press, 0)
        x11.XSync(display, 0)
        time.sleep(0.5)
    grey_before = label_grey()
    x11.XRaiseWindow(display, window)
    x11.XSetInputFocus(display, window, 2, 0)  # RevertToParent, CurrentTime
    x11.XSync(display, 0)
    time.sleep(1)
    alt, o, n = 0xFFE9, 0x6F, 0x6E
    for symbol, press in ((alt, 1), (o, 1), (o, 0), (alt, 0), (n, 1), (n, 0)):
        key(symbol, press)
    time.sleep(1)
    # The labels came: far more of their grey than fish of that colour could make.
    done = label_grey() > grey_before + 1000
    if not done:
        print("the names did not come on (no labels in the window)", file=sys.stderr)
x11.XSync(display, 0)
sys.exit(0 if done else 1)
PY
  sleep 2
fi

declare -A before woken
for task in /proc/"$program"/task/*; do
  before[$task]=$(run_ns "$task")
  woken[$task]=$(switches "$task/status")
done
program0=$(process_ns "$program")
x0=$(process_ns "$xvfb")
start=$(date +%s.%N)
sleep "$seconds"
elapsed=$(echo "$(date +%s.%N) - $start" | bc -l)
percent() { echo "scale=3; 100 * $1 / 1000000000 / $elapsed" | bc -l; }

printf 'program (all threads)   %6s %% of one core\n' "$(percent $(( $(process_ns "$program") - program0 )))"
for task in /proc/"$program"/task/*; do
  used=$(( $(run_ns "$task") - ${before[$task]:-0} ))
  [ "$used" -gt 0 ] || continue
  name=$(cat "$task/comm" 2>/dev/null || echo "?")
  [ "${task##*/}" = "$program" ] && name="$name (main)"
  wakes=$(echo "scale=0; ($(switches "$task/status") - ${woken[$task]:-0}) / $elapsed" | bc -l)
  printf '  thread %-16s %6s %%  %5s wake-ups/s\n' "$name" "$(percent "$used")" "$wakes"
done
printf 'X server                %6s %% of one core\n' "$(percent $(( $(process_ns "$xvfb") - x0 )))"
