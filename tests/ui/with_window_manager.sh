#!/usr/bin/env bash
# with_window_manager.sh COMMAND...: runs the command on the X server of DISPLAY under a window
# manager (openbox, when it is installed), so that top-level windows get frames and title bars as
# on a desktop. Without one the command runs alone (its windows have no frames).
set -euo pipefail
if command -v openbox >/dev/null; then
  openbox --sm-disable &
  wm=$!
  trap 'kill $wm 2>/dev/null || true' EXIT
  # The manager is up once it has named itself on the root window.
  deadline=$(($(date +%s) + 30))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    if [ "$(date +%s)" -ge "$deadline" ] || ! kill -0 $wm 2>/dev/null; then
      echo "with_window_manager.sh: openbox did not start" >&2
      exit 1
    fi
    sleep 0.1
  done
fi
"$@"
