#!/usr/bin/env bash
# Runs a command with a private virtual X display (Mesa's software renderer)
# and stops the display afterwards. An existing DISPLAY is replaced, so the
# tests always see the same screen. The server never resets between clients
# (-noreset), so a test that connects while another disconnects is not refused,
# and the root window is black (-br), as is any part of a window not yet drawn.
set -euo pipefail
fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset -br 3>"$fd_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null; rm -f "$fd_file"' EXIT
for _ in $(seq 100); do
  [ -s "$fd_file" ] && break
  sleep 0.1
done
[ -s "$fd_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$fd_file")"
export LIBGL_ALWAYS_SOFTWARE=1
"$@"
