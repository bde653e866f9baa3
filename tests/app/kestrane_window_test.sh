#!/usr/bin/env bash
# The program on a real desktop (Xvfb and openbox): its window opens centred at its final size
# with the focus in the set wage, a click on the compute button saves the record; the keyboard
# focus survives a minimize and restore, Enter on the reset button, a turn to the policy tab and
# back, and compute still runs after the warning its press set off; a second start shows its
# notice once, brings the first window to the front and ends without touching the settings, and
# Alt+F4 ends the first copy. Skips (77) where no X server can be started.
# usage: kestrane_window_test.sh KESTRANE WORKDIR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
kestrane=$1
work=$2
# shellcheck source=../tools/x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_folders "$work"
x_session_require Xvfb openbox xdotool xprop import
x_session_start "$work" 1280x1024
export KESTRANE_SCALE=1 SDL_VIDEODRIVER=x11
# Beeps go to a file, where a test can hear them.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/beeps.raw
settings=$work/config/Ravelo/settings.ini

"$kestrane" >"$work/first.log" 2>&1 &
first=$!
x_session_track "$first"
wid=$(x_session_window "Kestrane v5.0.0914" "$first")
sleep 0.5
geometry() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'; }
read -r x y w h < <(geometry "$wid")
[[ $w == 666 && $h == 482 ]] || { echo "the window is ${w}x$h, not 666x482"; exit 1; }
IFS=', ' read -r wx wy ww wh < <(xprop -root _NET_WORKAREA | sed 's/.*= //')
(( x == wx + (ww - 666) / 2 && y == wy + (wh - 482) / 2 )) ||
  { echo "the window at $x,$y is not centred in the work area $wx,$wy ${ww}x$wh"; exit 1; }
import -window "$wid" "$work/pay.png"
[[ ! -e $settings ]] || { echo "the start wrote settings"; exit 1; }

# The focus is in the set wage: typed digits land there; then the compute button (its place in
# the window: the strip at 8,51 below the title bar, the button at 480,337 on it) saves the pay record.
xdotool key --clearmodifiers 7
xdotool mousemove --sync $(( x + 8 + 480 + 80 )) $(( y + 51 + 337 + 13 )) click 1
# The record is written key by key; CheckJi comes last.
for _ in $(seq 40); do grep -qx 'CheckJi=1' "$settings" 2>/dev/null && break; sleep 0.25; done
grep -qx 'ShouRu=56007' "$settings" || { echo "the compute did not save the typed wage:"; cat "$settings" 2>/dev/null; exit 1; }

# settled KEY=VALUE: the settings file comes to hold the line.
settled() {
  for _ in $(seq 40); do grep -qx "$1" "$settings" 2>/dev/null && break; sleep 0.25; done
  grep -qx "$1" "$settings" || { echo "the settings do not hold $1:"; cat "$settings" 2>/dev/null; return 1; }
}
# The strip's place in the window, and points on it: the two tabs, the reset button.
strip_x=$((x + 8)) strip_y=$((y + 51))
# Minimized by the frame's button and restored by the desktop, the window gives the focus back to
# the compute button, so Enter computes (and saves) again.
rm "$settings"
xdotool mousemove --sync $((x + 630)) $((y + 16)) click 1
for _ in $(seq 20); do xprop -id "$wid" WM_STATE | grep -q 'window state: Iconic' && break; sleep 0.2; done
xdotool windowactivate --sync "$wid"
sleep 0.3
xdotool key --clearmodifiers Return
settled 'ShouRu=56007'
# Enter on the reset button (Shift+Tab from compute) puts the focus in the set wage, without a beep.
xdotool key --clearmodifiers shift+Tab Return
sleep 0.3
if [[ -s $work/beeps.raw ]] && tr -d '\0' <"$work/beeps.raw" | head -c1 | grep -q .; then
  echo "Enter on the reset button beeped"
  exit 1
fi
# The reset reloaded 56007; the focus is in the field: make it 5600. Keys typed while the policy
# tab shows go nowhere, and back on the pay tab compute saves 5600.
xdotool key --clearmodifiers End BackSpace
xdotool mousemove --sync $((strip_x + 130)) $((strip_y + 10)) click 1
xdotool type --delay 20 9
xdotool mousemove --sync $((strip_x + 40)) $((strip_y + 10)) click 1
xdotool mousemove --sync $((strip_x + 480 + 80)) $((strip_y + 337 + 13)) click 1
settled 'ShouRu=5600'
# With the old-wage option and an old wage below the minimum, a click on compute warns as it
# leaves the field, and compute then runs: it puts the focus on the option, which warns again.
xdotool mousemove --sync $((strip_x + 104 + 6)) $((strip_y + 157 + 8)) click 1
xdotool key --clearmodifiers End BackSpace
xdotool type --delay 20 500
xdotool mousemove --sync 1270 1010
sleep 0.3
xdotool mousemove --sync $((strip_x + 480 + 80)) $((strip_y + 337 + 13)) click 1
for warning in first second; do
  notice=$(x_session_window "错误提示" "$first") || { echo "no $warning warning"; exit 1; }
  xdotool key --clearmodifiers Return
  for _ in $(seq 20); do [[ -z $(x_session_find "错误提示" || true) ]] && break; sleep 0.2; done
done
# Back to the set wage alone, with the record as the first compute saved it.
xdotool mousemove --sync $((strip_x + 104 + 6)) $((strip_y + 157 + 8)) click 1
xdotool mousemove --sync 1270 1010
cp "$settings" "$work/before.ini"

# A second start: its notice once, the first window to the front, nothing written, the end.
xdotool windowminimize "$wid"
sleep 0.5
"$kestrane" >"$work/second.log" 2>&1 &
second=$!
x_session_track "$second"
notice=$(x_session_window "提示" "$second")
sleep 0.3
import -window "$notice" "$work/notice.png"
xdotool key --clearmodifiers Return
status=""
for _ in $(seq 40); do
  if ! kill -0 "$second" 2>/dev/null; then wait "$second" && status=0 || status=$?; break; fi
  sleep 0.25
done
[[ $status == 0 ]] || { echo "the second copy did not end by itself (status '$status')"; cat "$work/second.log"; exit 1; }
cmp -s "$settings" "$work/before.ini" || { echo "the second start changed the settings"; exit 1; }
active=""
for _ in $(seq 20); do
  active=$(xdotool getactivewindow 2>/dev/null || true)
  [[ $active == "$wid" ]] && break
  sleep 0.25
done
[[ $active == "$wid" ]] || { echo "the first window did not come to the front (active: $active)"; exit 1; }
[[ -z $(x_session_find "提示" || true) ]] || { echo "a notice is still open"; exit 1; }

xdotool key --clearmodifiers alt+F4
for _ in $(seq 40); do kill -0 "$first" 2>/dev/null || break; sleep 0.25; done
if kill -0 "$first" 2>/dev/null; then echo "Alt+F4 did not end the program"; exit 1; fi
wait "$first"
cmp -s "$settings" "$work/before.ini" || { echo "closing the window wrote settings"; exit 1; }
echo "ok"
