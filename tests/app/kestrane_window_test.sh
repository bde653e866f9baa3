#!/usr/bin/env bash
# The program on a real desktop (Xvfb and openbox): its window opens centred with the focus in
# the set wage, a click on the compute button saves the record, a second start shows its notice
# once, brings the first window to the front and ends without touching the settings, and
# Alt+F4 ends the first copy. Skips (77) where no X server can be started.
# usage: kestrane_window_test.sh KESTRANE WORKDIR
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/scripts/lsan.supp:print_suppressions=0}
kestrane=$1
work=$2
rm -rf "$work"
mkdir -p "$work/config" "$work/run"
chmod 700 "$work/run"
# shellcheck source=../tools/x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_require Xvfb openbox xdotool xprop import
x_session_start "$work" 1280x1024
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run KESTRANE_SCALE=1 SDL_VIDEODRIVER=x11
settings=$work/config/Ravelo/settings.ini

"$kestrane" >"$work/first.log" 2>&1 &
first=$!
x_session_track "$first"
wid=$(x_session_window "Kestrane v5.0.0914" "$first")
sleep 0.5
geometry() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'; }
read -r x y w h < <(geometry "$wid")
[[ $w == 666 && $h == 482 ]] || { echo "the window is ${w}x$h, not 666x482"; exit 1; }
(( x > 250 && x < 360 )) || { echo "the window at x=$x is not centred"; exit 1; }
import -window "$wid" "$work/pay.png"
[[ ! -e $settings ]] || { echo "the start wrote settings"; exit 1; }

# The focus is in the set wage: typed digits land there; then the compute button (its place in
# the window: the strip at 8,51 below the title bar, the button at 480,337 on it) saves the pay record.
xdotool key --clearmodifiers 7
xdotool mousemove --sync $(( x + 8 + 480 + 80 )) $(( y + 51 + 337 + 13 )) click 1
# The record is written key by key; CheckJi comes last.
for _ in $(seq 40); do grep -qx 'CheckJi=1' "$settings" 2>/dev/null && break; sleep 0.25; done
grep -qx 'ShouRu=56007' "$settings" || { echo "the compute did not save the typed wage:"; cat "$settings" 2>/dev/null; exit 1; }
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
