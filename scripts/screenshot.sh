#!/usr/bin/env bash
# Takes a picture of the window after a press of "Rotate" at an angle from the list (default 45)
# on a virtual display: scripts/screenshot.sh [OUT.png] [ANGLE-INDEX] [DPI] [SCALE]
# With a SCALE above 1 the program runs on a Wayland compositor (weston, nested in Xvfb) whose
# output has that scale, and the picture is the window with its title bar, in device pixels.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshot-45.png}"
downs="${2:-2}"   # entries below "0" in the angle list: 2 is "45"
dpi="${3:-96}"
scale="${4:-1}"
keys="Tab Tab Tab $(printf 'Down %.0s' $(seq 1 "$downs")) shift+Tab shift+Tab shift+Tab Return"

if [ "$scale" = 1 ]; then
  xvfb-run -a -s "-screen 0 1600x1200x24 -dpi $dpi" bash -c '
    set -e
    QT_FONT_DPI='"$dpi"' build/Tiltwriter & pid=$!
    win=$(xdotool search --sync --onlyvisible --name "^Tiltwriter$" | head -1)
    xdotool windowfocus --sync "$win"; sleep 0.5
    xdotool key --delay 30 '"$keys"'; sleep 0.5
    import -window "$win" "'"$out"'"
    kill $pid'
  echo "$out"
  exit
fi

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
cat > "$runtime/weston.ini" <<INI
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff2e4a62
background-image=
locking=false
animation=none
startup-animation=none
[input-method]
path=
INI
width=$((1024 * scale)) height=$((768 * scale))
xvfb-run -a -e /dev/stderr -s "-screen 0 $((width + 64))x$((height + 64))x24" bash -c '
  set -e
  export XDG_RUNTIME_DIR="'"$runtime"'"
  weston --backend=x11-backend.so --use-pixman --socket=screenshot --config="$XDG_RUNTIME_DIR/weston.ini" \
    --width=1024 --height=768 --scale='"$scale"' --log="$XDG_RUNTIME_DIR/weston.log" & weston=$!
  sleep 2
  (unset DISPLAY; WAYLAND_DISPLAY=screenshot QT_QPA_PLATFORM=wayland QT_FONT_DPI='"$dpi"' build/Tiltwriter) & pid=$!
  sleep 2
  win=$(xdotool search --class "^Weston Compositor$" | head -1)
  # The keys go to weston, with the pointer off its output.
  xdotool mousemove '"$((width + 32)) $((height + 32))"' windowfocus --sync "$win"; sleep 0.5
  xdotool key --delay 30 '"$keys"'; sleep 0.5
  import -window root png:- | convert - -crop '"${width}x${height}+0+0"' +repage "$XDG_RUNTIME_DIR/output.png"
  kill $pid; wait $pid || true
  kill $weston; wait $weston || true'
# The window is what is left of everything off the desktop colour once things smaller than 32
# pixels (the pointer) are worn away; then grown back by what was worn away.
box=$(convert "$runtime/output.png" -fill black -fuzz 0 -opaque "#2e4a62" -fill white +opaque black \
  -morphology Erode Square:16 -format "%@" info:)
read -r w h x y <<< "${box//[x+]/ }"
convert "$runtime/output.png" -crop "$((w + 32))x$((h + 32))+$((x - 16))+$((y - 16))" +repage "$out"
echo "$out"
