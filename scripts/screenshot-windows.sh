#!/usr/bin/env bash
# Takes a picture of the Windows build's window (build-windows/Tiltwriter.exe) under Wine after a
# press of "Rotate" at an angle from the list (default 45), on a virtual display, in the tests'
# Wine prefix: scripts/screenshot-windows.sh [OUT.png] [ANGLE-INDEX]. Wine draws the frame and
# the title bar, so the picture is the whole window.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshot-windows-45.png}"
downs="${2:-2}"   # entries below "0" in the angle list: 2 is "45"
xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash -c '
  set -e
  scripts/wine-run.sh --prefix build-windows/wine build-windows/Tiltwriter.exe & pid=$!
  win=$(xdotool search --sync --onlyvisible --name "^Tiltwriter$" | head -1)
  xdotool windowfocus --sync "$win"; sleep 1
  xdotool key Tab Tab Tab
  for i in $(seq 1 '"$downs"'); do xdotool key Down; done
  xdotool key shift+Tab shift+Tab shift+Tab Return; sleep 1
  import -window root -crop "$(xwininfo -id "$win" | awk "/Width:/{w=\$2} /Height:/{h=\$2} /Absolute upper-left X:/{x=\$4} /Absolute upper-left Y:/{y=\$4} END{print w\"x\"h\"+\"x\"+\"y}")" +repage "'"$out"'"
  xdotool key alt+F4
  wait $pid'
echo "$out"
