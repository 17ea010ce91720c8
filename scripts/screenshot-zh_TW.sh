#!/usr/bin/env bash
# Takes two pictures of the program as a user in Taiwan sees it (LANG=zh_TW.UTF-8) on a virtual
# display: the picture's context menu after a press at 45 degrees, and Qt's Save dialog.
#   scripts/screenshot-zh_TW.sh [MENU.png] [DIALOG.png]
# Where the machine has no zh_TW.UTF-8 locale, it is made with localedef in a folder of the
# script's own for the run.
set -euo pipefail
cd "$(dirname "$0")/.."
menu="${1:-docs/screenshot-zh_TW-menu.png}"
dialog="${2:-docs/screenshot-zh_TW-dialog.png}"
locales=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$locales" "$home"' EXIT
as_user=(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=zh_TW.UTF-8 HOME="$home")
if ! locale -a | grep -qx 'zh_TW.utf8'; then
  localedef -i zh_TW -f UTF-8 "$locales/zh_TW.UTF-8"
  as_user+=(LOCPATH="$locales")
fi
mkdir -p "$home/Pictures"
"${as_user[@]}" xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash -c '
  set -e
  build/Tiltwriter & pid=$!
  win=$(xdotool search --sync --onlyvisible --name "^Tiltwriter$" | head -1)
  xdotool windowfocus --sync "$win"; sleep 0.5
  xdotool key Tab Tab Tab Down Down shift+Tab shift+Tab shift+Tab Return; sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + 300)) $((Y + 300)) click 3; sleep 0.7
  import -window root -crop 633x433+$X+$Y +repage "'"$menu"'"
  xdotool key Escape; sleep 0.3
  xdotool key ctrl+s
  box=$(xdotool search --sync --onlyvisible --name "另存圖片" | head -1); sleep 0.7
  import -window "$box" "'"$dialog"'"
  xdotool key Escape
  kill $pid'
echo "$menu $dialog"
