#!/usr/bin/env bash
# `make run`: installs the build into a staging prefix (the layout of `make install`), sets up
# what an installer would (the global data file, the "Path" setting naming the staged engine
# folder, and the user's own stock of the shipped items in the system root, where the import
# dialog opens: the staged items are templates), makes a sample aquarium (stocked as content/sample/sample.json says, with the shipped
# foods and medicines; tools/sample_tank/make_sample.sh) from the items of the edition the program
# will run in (the one set, else the locale's), on first use or when that description changed,
# and starts the staged program `lumarind` on it.
# Without a display the program runs under Xvfb for a few seconds and a screenshot of its main
# window is saved in the build folder.
set -euo pipefail
build=${1:-build/release}
stage=$(realpath -m "$build/stage")
engine_folder="$stage/lib/lumarind"
seconds=${LUMARIND_RUN_SECONDS:-10}
# Settings, locks and the global data file stay inside the build unless a root is given.
export LUMARIND_SYSTEM_ROOT=${LUMARIND_SYSTEM_ROOT:-$(realpath -m "$build/system-root")}
mkdir -p "$LUMARIND_SYSTEM_ROOT"
cmake --install "$build" --prefix "$stage" >/dev/null
"$engine_folder/lumarind-system-setup" "$engine_folder"
# One sample per edition: an English keeper's fish have English names and their items are the
# English edition's.
edition=$("$engine_folder/lumarind-system-setup" --print-edition)
sample="$build/sample/$edition/sample.lmn"
mkdir -p "$(dirname "$sample")"
recipe=content/sample/sample.json
maker=tools/sample_tank/make_sample.sh
if [ ! -f "$sample" ] || [ "$recipe" -nt "$sample" ] || [ "$maker" -nt "$sample" ]; then
  "$maker" --edition "$edition" "$sample" "$recipe" "$stage/share/lumarind" \
    "$build/bin/lumarind-sample-tank" "$engine_folder/lumarind-host"
fi
bin="$stage/bin"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/lumarind" "$sample"
fi
screenshot=$(realpath -m "$build/lumarind-screenshot.png")
rm -f "$screenshot"
LUMARIND_SCREENSHOT="$screenshot" LUMARIND_SCREENSHOT_SECONDS="$seconds" \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$bin/lumarind" "$sample"
if [ ! -f "$screenshot" ]; then
  echo "no display: the program ran under Xvfb but no screenshot was saved" >&2
  exit 1
fi
echo "no display: the program ran under Xvfb for $seconds s; its window is in $screenshot"
