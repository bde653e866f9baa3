#!/usr/bin/env bash
# Opens the gallery's tabs page in a real SDL window under Xvfb and openbox and switches its tab
# strips as a user does: a press on a tab, Left and Right, Ctrl+Page Down and Ctrl+Page Up, the
# wheel and access keys.
# Every way back to the first page must give the very picture the window started with, and every
# way to the second page the picture of the press. Skips (77) where no X server can be started.
# usage: tabs_window_test.sh GALLERY WORKDIR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
gallery=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=../x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_require Xvfb openbox xdotool xprop import compare
x_session_start "$work" 1600x1000

KESTRANE_SCALE=1 SDL_VIDEODRIVER=x11 "$gallery" --window --page tabs >"$work/gallery.log" 2>&1 &
gallery_pid=$!
x_session_track "$gallery_pid"

wid=$(x_session_window "Kestrane gallery - Tab strips" "$gallery_pid") ||
  { echo "the gallery's window did not appear"; cat "$work/gallery.log"; exit 1; }
sleep 0.5

# Points of the window: the outer strip's second tab " 国家政策 ", its page, and a quiet spot.
second_tab=(118 38)
page=(300 200)
quiet=(660 880)
park() { xdotool mousemove --window "$wid" "${quiet[@]}"; sleep 0.2; }
shot() { import -window "$wid" "$work/$1.png"; }
# Waits until the window shows the picture `$1`.png (or differs from it when $2 is "not").
expect() {
  local ref=$1 want=${2:-same} n=0
  for _ in $(seq 40); do
    sleep 0.25
    shot now
    if n=$(compare -metric AE "$work/now.png" "$work/$ref.png" "$work/diff.png" 2>&1); then
      [[ $want == same ]] && return 0
    else
      [[ $want == not ]] && return 0
    fi
  done
  echo "after $3: the window is not $want as $ref ($n pixels differ; see $work/now.png)"
  exit 1
}

park
shot first
xdotool mousemove --window "$wid" "${second_tab[@]}" click 1
park
expect first not "a press on the second tab"
shot second
xdotool key Left;             park; expect first same "Left"
xdotool key Right;            park; expect second same "Right"
xdotool key Left;             park; expect first same "Left again"
xdotool key ctrl+Next;        park; expect second same "Ctrl+Page Down"
xdotool key ctrl+Prior;       park; expect first same "Ctrl+Page Up"
xdotool mousemove --window "$wid" "${page[@]}" click 5; park; expect second same "the wheel toward the user"
xdotool mousemove --window "$wid" "${page[@]}" click 4; park; expect first same "the wheel away"
# An access key also gives its strip the focus, which shows its focus frame: compare among these.
xdotool key alt+o;            park; expect first not "Alt+O"
shot policy
xdotool key alt+n;            park; expect policy not "Alt+N"
xdotool key alt+o;            park; expect policy same "Alt+O again"
echo "the strips switch by press, arrows, Ctrl+Page Down and Up, wheel and access keys"

xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$gallery_pid" 2>/dev/null || break; sleep 0.1; done
wait "$gallery_pid" || { echo "the gallery ended with an error:"; cat "$work/gallery.log"; exit 1; }
echo ok
