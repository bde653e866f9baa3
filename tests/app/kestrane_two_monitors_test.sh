#!/usr/bin/env bash
# The real program on a desktop of two monitors side by side (Xorg's dummy driver, two XRandR
# outputs of 1280x800, under openbox), started with the pointer on the right one:
#   - the window opens centred on the right monitor;
#   - moved to that monitor's right edge, the system menu from a right click on its title bar,
#     the tooltip of a caption button and the About dialog all open on the right monitor.
# Skips (77) where Xorg cannot run.
# usage: kestrane_two_monitors_test.sh KESTRANE WORKDIR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
kestrane=$1
work=$2
# shellcheck source=../tools/x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_folders "$work"
x_session_require openbox xdotool xprop import
X_SESSION_XORG_CONFIG=$top/tests/tools/two_monitors.conf x_session_start "$work"
export KESTRANE_SCALE=1 SDL_VIDEODRIVER=x11
left=0 right=1280 width=1280 height=800

xdotool mousemove --sync 1900 300
x_session_launch "$work/kestrane.log" "$kestrane"
wid=$(x_session_window "Kestrane v5.0.0914" "$pid")
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "window at $X,$Y, $WIDTH x $HEIGHT"
(( X == right + (width - WIDTH) / 2 && Y == (height - HEIGHT) / 2 )) ||
  { echo "the window did not open centred on the right monitor"; exit 1; }

# on_right WINDOW WHAT: the window lies wholly on the right monitor.
on_right() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$2 at $X,$Y, $WIDTH x $HEIGHT"
  (( X >= right && X + WIDTH <= right + width && Y >= 0 && Y + HEIGHT <= height )) ||
    { echo "$2 is not on the right monitor"; import -window root "$work/screen.png"; exit 1; }
}
# The program's one other shown window, once it appears.
other() {
  local w
  for _ in $(seq 40); do
    w=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$wid" | head -1 || true)
    [[ -n $w ]] && { echo "$w"; return 0; }
    sleep 0.1
  done
  echo "no other window of the program appeared" >&2
  return 1
}
gone() {
  for _ in $(seq 40); do
    [[ -z $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$wid" || true) ]] && return 0
    sleep 0.1
  done
  echo "$1 stayed open"
  return 1
}

# Against the right monitor's right edge, where a menu at the pointer would overflow it.
X=$((right + width - WIDTH - 4)) Y=160
xdotool windowmove --sync "$wid" "$X" "$Y"
sleep 0.3
xdotool mousemove --sync $((X + 560)) $((Y + 10)) click 3
menu=$(other)
sleep 0.2
import -window root "$work/menu.png"
on_right "$menu" "the system menu"
xdotool key --clearmodifiers Escape
gone "the system menu"

# The minimize button's tooltip, below the pointer, kept inside the monitor.
xdotool mousemove --sync $((X + 628)) $((Y + 14))
sleep 0.1
xdotool mousemove --sync $((X + 630)) $((Y + 16))
tip=$(other)
sleep 0.2
import -window root "$work/tooltip.png"
on_right "$tip" "the tooltip"
xdotool mousemove --sync $((X + 300)) $((Y + 200))
gone "the tooltip"

# The about button, at the right end of the row below the title bar.
xdotool mousemove --sync $((X + 628)) $((Y + 58)) click 1
about=$(x_session_window "关于软件" "$pid")
sleep 0.2
import -window root "$work/about.png"
on_right "$about" "About"
xdotool key --clearmodifiers Return
gone "About"
xdotool windowclose "$wid" 2>/dev/null || kill "$pid"
echo "ok"
