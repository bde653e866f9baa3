#!/usr/bin/env bash
# The real program on a real desktop (Xvfb and openbox), used as a person uses it, against what
# kestrane-drive draws for the same state:
#   - a month typed with the keyboard, Tab walking the pay tab's fields in the design's order,
#     and a click on the compute button: the window equals kestrane-drive's picture pixel for pixel;
#   - a click on the policy tab shows it, also equal to kestrane-drive's picture;
#   - the title bar drags the window; the minimize button iconifies it, and activating it from
#     the desktop restores it, drawn as before;
#   - the system menu opens from the icon, from a right click on the title bar and from
#     Alt+Space, and its always-on-top item sets and clears the desktop's "above" state;
#   - the close button ends the program and leaves the settings file as it was.
# Skips (77) where no X server can be started.
# usage: kestrane_desktop_test.sh KESTRANE KESTRANE_DRIVE WORKDIR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
kestrane=$1
drive=$2
work=$3
# shellcheck source=../tools/x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_folders "$work" drive
x_session_require Xvfb openbox xdotool xprop import compare
# openbox takes Alt+Space for its own window menu; here the program's window should get it, as
# under a desktop whose window menu has no key.
sed '/<keybind key="A-space">/,/<\/keybind>/d' /etc/xdg/openbox/rc.xml >"$work/rc.xml"
X_SESSION_OPENBOX_CONFIG=$work/rc.xml x_session_start "$work" 1280x1024
export KESTRANE_SCALE=1 SDL_VIDEODRIVER=x11
settings=$work/config/Ravelo/settings.ini

# The month, field by field in the pay tab's Tab order: set wage, the allowances and deductions,
# the adjustments, then (past the tab strip, the three commands, About and the old-wage option)
# the overtime hours.
values=(8000 300 1200 150 0 200 100 50 80 60 0 0 30 0 20)
names=("TextPerMes(0)" "TextPerMes(1)" "TextPerMes(2)" "TextPerMes(3)" "TextPerMes(4)" "TextPerMes(5)"
  "TextPerMes(6)" "TextPerMes(7)" "TextPerMes(8)" "TextPerMes(9)" "TextPerJia(4)" "TextFinall(1)"
  "TextFinall(2)" "TextFinall(5)" "TextFinall(4)")
hours=(12 8 3)
hour_names=("TextJiaBan(0)" "TextJiaBan(4)" "TextJiaBan(8)")
# The controls Tab visits between the last adjustment and the first overtime field.
between=6

# What kestrane-drive draws for the same month, and for the policy tab after a click on it (not
# Ctrl+Page Down: the strip takes that key only while it has the focus itself, and after the
# click on 计算 the button on its page has it).
{
  for i in "${!names[@]}"; do echo "${names[$i]}=${values[$i]}"; done
  for i in "${!hour_names[@]}"; do echo "${hour_names[$i]}=${hours[$i]}"; done
  echo "click ComComputer"
  echo "move 1270 1010"
  echo "shot $work/drive/month.png"
  echo "click ucXTab1 130 10"
  echo "move 1270 1010"
  echo "shot $work/drive/policy.png"
  echo "get ucXTab1.ActiveTab"
} >"$work/drive.kds"
"$drive" --settings "$work/drive" <"$work/drive.kds" >"$work/drive.out"

x_session_launch "$work/kestrane.log" "$kestrane"
wid=$(x_session_window "Kestrane v5.0.0914" "$pid")
sleep 0.3
read -r x y < <(x_session_place "$wid")

# same PICTURE REFERENCE: the window's picture equals the reference, waiting a moment for the
# frame to reach the screen.
same() {
  local diff=""
  for _ in $(seq 20); do
    import -window "$wid" "$work/$1"
    diff=$(compare -metric AE "$work/$1" "$2" "$work/diff-$1" 2>&1 || true)
    [[ $diff == 0 ]] && return 0
    sleep 0.2
  done
  echo "$1 differs from $2 in $diff pixels (see $work/diff-$1)"
  return 1
}

# Typing, field by field, over the selected old text: the focus starts in the set wage.
for i in "${!values[@]}"; do
  [[ $i == 0 ]] || xdotool key --clearmodifiers Tab
  xdotool key --clearmodifiers End shift+Home
  xdotool type --delay 20 "${values[$i]}"
done
for _ in $(seq "$between"); do xdotool key --clearmodifiers Tab; done
for i in "${!hours[@]}"; do
  xdotool key --clearmodifiers Tab End shift+Home
  xdotool type --delay 20 "${hours[$i]}"
done
# The compute button: the strip lies at 8,51 in the window, the button at 480,337 on it.
xdotool mousemove --sync $((x + 8 + 480 + 80)) $((y + 51 + 337 + 13)) click 1
xdotool mousemove --sync 1270 1010
same month.png "$work/drive/month.png"
for _ in $(seq 40); do grep -qx 'CheckJi=1' "$settings" 2>/dev/null && break; sleep 0.25; done
cp "$settings" "$work/saved.ini"

grep -qx 'ucXTab1.ActiveTab=1' "$work/drive.out" || { echo "the drive's click did not reach the policy tab"; exit 1; }
xdotool mousemove --sync $((x + 8 + 130)) $((y + 51 + 10)) click 1
xdotool mousemove --sync 1270 1010
same policy.png "$work/drive/policy.png"
# The strip now has the focus: Ctrl+Page Up turns back to the pay tab.
xdotool key --clearmodifiers ctrl+Prior

# The title bar drags the window.
xdotool mousemove --sync $((x + 300)) $((y + 10)) mousedown 1
# The desktop takes the drag over from the press; a hand starts to move a moment later.
sleep 0.2
for step in 1 2 3 4 5; do xdotool mousemove --sync $((x + 300 + step * 20)) $((y + 10 + step * 10)); done
xdotool mouseup 1
sleep 0.3
read -r nx ny < <(x_session_place "$wid")
[[ $nx == $((x + 100)) && $ny == $((y + 50)) ]] || { echo "dragged to $nx,$ny, not $((x + 100)),$((y + 50))"; exit 1; }
x=$nx y=$ny
xdotool mousemove --sync 1270 1010
import -window "$wid" "$work/before-minimize.png"

# The minimize button (right of the title bar) iconifies; activation restores it as it was.
state() { xprop -id "$wid" _NET_WM_STATE WM_STATE 2>/dev/null || true; }
xdotool mousemove --sync $((x + 630)) $((y + 16)) click 1
for _ in $(seq 20); do state | grep -q 'window state: Iconic' && break; sleep 0.2; done
state | grep -q 'window state: Iconic' || { echo "the minimize button did not iconify the window:"; state; exit 1; }
xdotool mousemove --sync 1270 1010
xdotool windowactivate "$wid"
for _ in $(seq 20); do state | grep -q 'window state: Normal' && break; sleep 0.2; done
state | grep -q 'window state: Normal' || { echo "activation did not restore the window:"; state; exit 1; }
same restored.png "$work/before-minimize.png"

# The system menu: a window of the program's own opens; Escape closes it.
menus() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$wid" || true; }
menu_opens() {
  for _ in $(seq 20); do [[ -n $(menus) ]] && return 0; sleep 0.1; done
  echo "the system menu did not open from $1"
  return 1
}
menu_closes() {
  for _ in $(seq 20); do [[ -z $(menus) ]] && return 0; sleep 0.1; done
  echo "the system menu stayed open"
  return 1
}
above() { xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
xdotool mousemove --sync $((x + 10)) $((y + 10)) click 1
menu_opens "the icon"
xdotool key --clearmodifiers Escape
menu_closes

# Its last item is "always on top": chosen from a right click it sets "above"...
xdotool mousemove --sync $((x + 300)) $((y + 10)) click 3
menu_opens "a right click on the title bar"
xdotool key --clearmodifiers End Return
menu_closes
for _ in $(seq 20); do above && break; sleep 0.1; done
above || { echo "always on top did not set the above state"; exit 1; }
# ... and chosen again from Alt+Space it clears it.
xdotool mousemove --sync 1270 1010
xdotool key --clearmodifiers alt+space
menu_opens "Alt+Space"
xdotool key --clearmodifiers End Return
menu_closes
for _ in $(seq 20); do above || break; sleep 0.1; done
! above || { echo "always on top chosen again did not clear the above state"; exit 1; }

# The close button (the title bar's right end) ends the program and writes nothing.
xdotool mousemove --sync $((x + 652)) $((y + 16)) click 1
for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
if kill -0 "$pid" 2>/dev/null; then echo "the close button did not end the program"; exit 1; fi
wait "$pid"
cmp -s "$settings" "$work/saved.ini" || { echo "closing the window changed the settings"; exit 1; }
echo "ok"
