#!/usr/bin/env bash
# Takes a picture of the window on a Wayland desktop after a press of "Rotate" at 45 degrees:
# weston (its desktop shell, nested in a virtual X display) with the program on Qt's Wayland
# platform, its title bar drawn by Qt. scripts/screenshot-wayland.sh [OUT.png] [SCALE]
# With a SCALE of 2 the output is a HiDPI screen's: twice the pixels each way.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshot-wayland.png}"
scale="${2:-1}"
width=$((1024 * scale)) height=$((768 * scale))
work=$(mktemp -d)
chmod 700 "$work"
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

desktop=2E4A62
cat >"$work/weston.ini" <<EOF
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff$desktop
background-image=
animation=none
startup-animation=none
focus-animation=none
[input-method]
path=
EOF

Xvfb -displayfd 4 -screen 0 $((width + 76))x$((height + 32))x24 -nolisten tcp 4>"$work/display" 2>/dev/null &
pids+=($!)
until grep -q . "$work/display" 2>/dev/null; do sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
xdotool mousemove $((width + 66)) $((height + 22)) # off weston's window, so that it draws no pointer
XDG_RUNTIME_DIR=$work weston --backend=x11-backend.so --use-pixman --socket=tiltwriter-shot \
  --config="$work/weston.ini" --width=1024 --height=768 --scale="$scale" --log="$work/weston.log" &
pids+=($!)
until [ -S "$work/tiltwriter-shot" ] && [ "$(convert 'x:root[1x1+'"$((1000 * scale))"'+'"$((700 * scale))"']' -depth 8 -format '%[hex:p{0,0}]' info: 2>/dev/null)" = "$desktop" ]; do
  sleep 0.1
done
xdotool windowfocus "$(xdotool search --class '^Weston Compositor$' | head -1)"
# Weston's pointer into the top-left corner, which weston's placement leaves clear of the window.
xdotool mousemove 2 2

env -u DISPLAY XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=tiltwriter-shot QT_QPA_PLATFORM=wayland build/Tiltwriter &
pids+=($!)
# The window is up once the desktop shows more than its own colour.
until [ "$(convert x:root -crop "${width}x${height}+0+0" +repage -format '%k' info:)" -gt 50 ]; do sleep 0.2; done
sleep 1
xdotool key --delay 50 Tab Tab Tab Down Down shift+Tab shift+Tab shift+Tab Return
sleep 1
# The window alone, with a margin of the desktop around it: what is left of everything off the
# desktop colour once things smaller than the window's frame (the pointer) are worn away, grown
# back by as much.
convert x:root -crop "${width}x${height}+0+0" +repage "$work/output.png"
wear=$((16 * scale))
box=$(convert "$work/output.png" -fill black -fuzz 0 -opaque "#$desktop" -fill white +opaque black \
  -morphology Erode "Square:$wear" -format "%@" info:)
read -r w h x y <<< "${box//[x+]/ }"
margin=$((wear + 12))
convert "$work/output.png" -crop "$((w + 2 * margin))x$((h + 2 * margin))+$((x - margin))+$((y - margin))" +repage "$out"
echo "$out"
