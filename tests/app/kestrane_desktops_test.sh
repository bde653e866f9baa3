#!/usr/bin/env bash
# The program under the window managers of the common desktops, on one Xvfb of the test's own:
#   - metacity: with "always on top" chosen, the About dialog is marked modal and stays above its
#     owner;
#   - mutter (GNOME's, as the X11 window manager): a second start brings the window forward when
#     it is minimized and when another program's window covers it.
# Skips (77) where no X server can be started or a window manager is missing.
# usage: kestrane_desktops_test.sh KESTRANE WORKDIR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
kestrane=$1
work=$2
# shellcheck source=../tools/x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_folders "$work"
x_session_require Xvfb metacity mutter zenity xdotool xprop import
X_SESSION_WM="metacity --replace" x_session_start "$work" 1280x1024
wm=${x_session_pids[-1]}
export KESTRANE_SCALE=1 SDL_VIDEODRIVER=x11

x_session_launch "$work/kestrane.log" "$kestrane"
wid=$(x_session_window "Kestrane v5.0.0914" "$pid")
sleep 0.3
read -r x y < <(x_session_place "$wid")
state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null || true; }

# "Always on top", the system menu's last item, from a right click on the title bar.
xdotool mousemove --sync $((x + 300)) $((y + 10)) click 3
sleep 0.5
xdotool key --clearmodifiers End Return
for _ in $(seq 20); do state "$wid" | grep -q _NET_WM_STATE_ABOVE && break; sleep 0.1; done
state "$wid" | grep -q _NET_WM_STATE_ABOVE || { echo "always on top did not take:"; state "$wid"; exit 1; }

# The About button (at 626,59 in the window) opens its modal dialog: marked modal, above the owner.
xdotool mousemove --sync $((x + 626)) $((y + 59)) click 1
about=$(x_session_window "关于软件" "$pid")
state "$about" | grep -q _NET_WM_STATE_MODAL || { echo "the dialog is not marked modal:"; state "$about"; exit 1; }
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ',')
above=""
for w in $stacking; do
  (( w == wid )) && above=owner
  (( w == about )) && above=dialog
done
[[ $above == dialog ]] || { echo "the dialog is below its owner (stacking: $stacking)"; exit 1; }
import -window root "$work/modal.png"
xdotool key --clearmodifiers Return
for _ in $(seq 20); do [[ -z $(x_session_find "关于软件" || true) ]] && break; sleep 0.2; done

# GNOME's window manager in metacity's place.
kill "$wm"
mutter --x11 --replace --sm-disable >"$work/mutter.log" 2>&1 &
x_session_track $!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && grep -qi mutter <(xprop -id \
      "$(xprop -root _NET_SUPPORTING_WM_CHECK | sed 's/.*# //')" _NET_WM_NAME 2>/dev/null) && break
  sleep 0.2
done

# second_start WHAT: a second start, its notice dismissed, ends by itself, and the first window is
# the active one, shown normally.
second_start() {
  "$kestrane" >"$work/second.log" 2>&1 &
  local second=$! active=""
  x_session_track "$second"
  x_session_window "提示" "$second" >/dev/null
  xdotool key --clearmodifiers Return
  for _ in $(seq 40); do kill -0 "$second" 2>/dev/null || break; sleep 0.25; done
  if kill -0 "$second" 2>/dev/null; then echo "the second copy did not end by itself"; exit 1; fi
  wait "$second" || { echo "the second copy ended with status $?"; cat "$work/second.log"; exit 1; }
  for _ in $(seq 20); do
    active=$(xdotool getactivewindow 2>/dev/null || true)
    [[ $active == "$wid" ]] && break
    sleep 0.25
  done
  [[ $active == "$wid" ]] || { echo "the window did not come forward when $1 (active: $active)"; exit 1; }
  xprop -id "$wid" WM_STATE | grep -q 'window state: Normal' || { echo "the window is not shown when $1"; exit 1; }
}

xdotool windowminimize "$wid"
for _ in $(seq 20); do xprop -id "$wid" WM_STATE | grep -q 'window state: Iconic' && break; sleep 0.2; done
second_start "minimized"

# Another program's window over ours, and active.
zenity --info --text "over Kestrane" --width 900 --height 700 >/dev/null 2>&1 &
x_session_track $!
cover=""
for _ in $(seq 40); do
  cover=$(xdotool search --onlyvisible --class zenity 2>/dev/null | head -1 || true)
  [[ -n $cover && $(xdotool getactivewindow 2>/dev/null || true) == "$cover" ]] && break
  [[ -n $cover ]] && xdotool windowactivate "$cover" 2>/dev/null || true
  sleep 0.25
done
[[ -n $cover ]] || { echo "the covering window did not open"; exit 1; }
second_start "covered"
import -window root "$work/raised.png"

xdotool key --clearmodifiers alt+F4
for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
if kill -0 "$pid" 2>/dev/null; then echo "Alt+F4 did not end the program"; exit 1; fi
wait "$pid"
echo "ok"
