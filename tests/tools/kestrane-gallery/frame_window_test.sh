#!/usr/bin/env bash
# Opens the gallery's frames page, a window framed by kzForms, in a real SDL window under Xvfb
# and openbox and drives it with xdotool: dragging the title bar moves the window, the minimize
# button iconifies it and the desktop restores it, the window menu's always-on-top item sets the
# desktop's "above" state, a press on the close button released elsewhere keeps the window, and
# the close button and Alt+F4 end the program. Skips (77) where no X server can be started.
# usage: frame_window_test.sh GALLERY WORKDIR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
gallery=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=../x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_require Xvfb openbox xdotool xprop
x_session_start "$work" 1280x1024

gallery_pid=""
wid=""
# Starts the gallery on the frames page and waits for its window.
start() {
  KESTRANE_SCALE=1 SDL_VIDEODRIVER=x11 "$gallery" --window --page frames >>"$work/gallery.log" 2>&1 &
  gallery_pid=$!
  x_session_track "$gallery_pid"
  wid=$(x_session_window "*kzForms" "$gallery_pid") || { echo "the frames window did not appear"; cat "$work/gallery.log"; exit 1; }
  sleep 0.5
}
position() { xdotool getwindowgeometry --shell "$wid" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'; }
width() { xdotool getwindowgeometry --shell "$wid" | awk -F= '/^WIDTH=/{print $2}'; }
alive() { kill -0 "$gallery_pid" 2>/dev/null; }
# Waits up to five seconds for a condition.
wait_for() { for _ in $(seq 50); do if "$@"; then return 0; fi; sleep 0.1; done; return 1; }
ended() { ! alive; }
# Window-relative pointer moves, with pauses so each one is its own event.
at() { xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.15; }
# The window menu is open: the program shows a second window. Keys wait for it, however slow the
# machine, and the next step waits for it to close.
menu_open() { (($(xdotool search --onlyvisible --pid "$gallery_pid" 2>/dev/null | wc -l) > 1)); }
menu_closed() { ! menu_open; }
# Picks the window menu's last item from a right click on the title bar.
last_menu_item() {
  at 300 12
  xdotool click 3
  wait_for menu_open || { echo "the window menu did not open"; exit 1; }
  xdotool key End; sleep 0.3
  xdotool key Return
  wait_for menu_closed || { echo "the window menu did not close"; exit 1; }
}

start
w=$(width)
# The buttons of the page's frame (no maximize button): close at w − 24, minimize at w − 45,
# 18 pixels square, eight pixels down.
close_x=$(( w - 24 + 9 )); min_x=$(( w - 45 + 9 )); btn_y=17

# Dragging the title bar moves the window.
read -r x0 y0 < <(position)
# Screen points, since the window moves under the pointer.
xdotool mousemove $(( x0 + 300 )) $(( y0 + 12 )); sleep 0.15
xdotool mousedown 1; sleep 0.15
for step in 1 2 3 4 5 6; do xdotool mousemove $(( x0 + 300 + step * 10 )) $(( y0 + 12 + step * 8 )); sleep 0.15; done
xdotool mouseup 1; sleep 1
read -r x1 y1 < <(position)
echo "dragged from $x0,$y0 to $x1,$y1"
(( x1 - x0 >= 30 && y1 - y0 >= 24 )) || { echo "the drag did not move the window"; exit 1; }

# Always on top from the window menu (right click in the title bar, the last item).
last_menu_item
above() { xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
wait_for above || { echo "always on top did not set the above state: $(xprop -id "$wid" _NET_WM_STATE)"; exit 1; }
echo "above: $(xprop -id "$wid" _NET_WM_STATE)"
# Twice: back among the others.
last_menu_item
wait_for bash -c "! xprop -id $wid _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" || { echo "the above state stayed"; exit 1; }

# The minimize button iconifies; the desktop restores.
iconic() { xprop -id "$wid" WM_STATE | grep -qi iconic; }
at "$min_x" "$btn_y"
xdotool click 1
wait_for iconic || { echo "the minimize button did not iconify: $(xprop -id "$wid" WM_STATE)"; exit 1; }
echo "minimized"
xdotool windowactivate "$wid" >/dev/null 2>&1 || xdotool windowmap "$wid"
wait_for bash -c "! xprop -id $wid WM_STATE | grep -qi iconic" || { echo "the window was not restored"; exit 1; }
echo "restored"
sleep 0.5

# A press on the close button released elsewhere closes nothing.
at "$close_x" "$btn_y"
xdotool mousedown 1; sleep 0.15
at 300 200
xdotool mouseup 1; sleep 1
alive || { echo "a press on close released elsewhere ended the program"; exit 1; }

# The close button ends the program.
at "$close_x" "$btn_y"
xdotool click 1
wait_for ended || { echo "the close button did not end the program"; exit 1; }
wait "$gallery_pid" || { echo "the gallery ended with an error:"; cat "$work/gallery.log"; exit 1; }
echo "closed by the close button"

# So does Alt+F4.
start
xdotool key alt+F4
wait_for ended || { echo "Alt+F4 did not end the program"; exit 1; }
wait "$gallery_pid" || { echo "the gallery ended with an error:"; cat "$work/gallery.log"; exit 1; }
echo "closed by Alt+F4"
echo "ok"
