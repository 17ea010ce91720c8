#!/usr/bin/env bash
# Takes a picture of the window after a press of "Rotate" at an angle from the list (default 45)
# on a virtual display: scripts/screenshot.sh [OUT.png] [ANGLE-INDEX] [DPI]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshot-45.png}"
downs="${2:-2}"   # entries below "0" in the angle list: 2 is "45"
dpi="${3:-96}"
xvfb-run -a -s "-screen 0 1600x1200x24 -dpi $dpi" bash -c '
  set -e
  QT_FONT_DPI='"$dpi"' build/Tiltwriter & pid=$!
  win=$(xdotool search --sync --onlyvisible --name "^Tiltwriter$" | head -1)
  xdotool windowfocus --sync "$win"; sleep 0.5
  xdotool key Tab Tab Tab
  for i in $(seq 1 '"$downs"'); do xdotool key Down; done
  xdotool key shift+Tab shift+Tab shift+Tab Return; sleep 0.5
  import -window "$win" "'"$out"'"
  kill $pid'
echo "$out"
