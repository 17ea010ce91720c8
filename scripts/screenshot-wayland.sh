#!/usr/bin/env bash
# Takes a picture of the window on a Wayland desktop after a press of "Rotate" at 45 degrees:
# weston (its desktop shell, nested in a virtual X display) with the program on Qt's Wayland
# platform, its title bar drawn by Qt. scripts/screenshot-wayland.sh [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshot-wayland.png}"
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

Xvfb -displayfd 4 -screen 0 1100x800x24 -nolisten tcp 4>"$work/display" 2>/dev/null &
pids+=($!)
until grep -q . "$work/display" 2>/dev/null; do sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
xdotool mousemove 1090 790 # off weston's window, so that it draws no pointer
XDG_RUNTIME_DIR=$work weston --backend=x11-backend.so --use-pixman --socket=tiltwriter-shot \
  --config="$work/weston.ini" --width=1024 --height=768 --log="$work/weston.log" &
pids+=($!)
until [ -S "$work/tiltwriter-shot" ] && [ "$(convert 'x:root[1x1+1000+700]' -depth 8 -format '%[hex:p{0,0}]' info: 2>/dev/null)" = "$desktop" ]; do
  sleep 0.1
done
xdotool windowfocus "$(xdotool search --class '^Weston Compositor$' | head -1)"

env -u DISPLAY XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=tiltwriter-shot QT_QPA_PLATFORM=wayland build/Tiltwriter &
pids+=($!)
# The window is up once the desktop shows more than its own colour.
until [ "$(convert x:root -crop 1024x768+0+0 +repage -format '%k' info:)" -gt 50 ]; do sleep 0.2; done
sleep 1
xdotool key --delay 50 Tab Tab Tab Down Down shift+Tab shift+Tab shift+Tab Return
sleep 1
# The window alone, with a margin of the desktop around it. Weston draws its pointer where it
# starts, in the top-left corner, which weston's placement leaves clear of the window here.
convert x:root -crop 1024x768+0+0 +repage -fill "#$desktop" -draw 'rectangle 0,0 31,31' \
  -bordercolor "#$desktop" -border 1 -trim +repage \
  -bordercolor "#$desktop" -border 12 "$out"
echo "$out"
