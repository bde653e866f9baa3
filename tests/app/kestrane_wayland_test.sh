#!/usr/bin/env bash
# The program on native Wayland: weston (its X11 output on an Xvfb of the test's own, which gives
# it a pointer and a keyboard), the program with no X display at all.
#   - the window shows, its picture equal to kestrane-drive's for the same state;
#   - a tooltip and the system menu show inside the window and the connection survives them;
#   - the title bar drags the window (the compositor moves it);
#   - a dialog opens and closes, a second start hands over and ends, the close button ends the
#     program with status 0;
#   - a start on a Wayland display that never answers says so and ends (status 1) within seconds,
#     while a copy beside it on the real display starts as the only one.
# Skips (77) where no X server can be started or weston is missing.
# usage: kestrane_wayland_test.sh KESTRANE KESTRANE_DRIVE WORKDIR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
kestrane=$1
drive=$2
work=$3
# shellcheck source=../tools/x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_folders "$work" drive
x_session_require Xvfb weston xdotool import convert compare python3
X_SESSION_WM=none x_session_start "$work" 1280x1024
export KESTRANE_SCALE=1
# The output is 1024x768, at the Xvfb's top-left. The pointer is drawn by nobody (a theme whose
# every shape is one clear pixel), so that pictures of the output show the windows alone.
mkdir -p "$work/cursors/blank/cursors"
python3 -c 'import struct, sys
chunk = struct.pack("<9I", 36, 0xfffd0002, 1, 1, 1, 1, 0, 0, 0) + struct.pack("<I", 0)
sys.stdout.buffer.write(b"Xcur" + struct.pack("<3I", 16, 0x10000, 1) + struct.pack("<3I", 0xfffd0002, 1, 28) + chunk)' \
  >"$work/cursors/blank/cursors/left_ptr"
# The compositor's own shell needs every shape it names (it crashes on a missing one).
for shape in default arrow top_left_arrow xterm text hand1 hand2 pointer watch wait crosshair \
  sb_h_double_arrow sb_v_double_arrow ew-resize ns-resize size_fdiag size_bdiag nwse-resize \
  nesw-resize fleur move grabbing not-allowed dnd-move dnd-copy dnd-none left_side right_side \
  top_side bottom_side top_left_corner top_right_corner bottom_left_corner bottom_right_corner; do
  ln -s left_ptr "$work/cursors/blank/cursors/$shape"
done
export XCURSOR_PATH=$work/cursors XCURSOR_THEME=blank
cat >"$work/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
cursor-theme=blank
EOF
weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket=kestrane-test \
  --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
x_session_track $!
output=""
for _ in $(seq 100); do
  output=$(xdotool search --classname "^weston" 2>/dev/null | head -1 || true)
  [[ -n $output && -S $work/run/kestrane-test ]] && break
  sleep 0.1
done
[[ -n $output ]] || { echo "weston did not start"; cat "$work/weston.log"; exit 1; }
# The compositor follows the X pointer by its moves from where it last came in: it comes in once
# here, from off the output, so that it stands where the X pointer stands. The pointer stays on
# the output from then on, which keeps the X keyboard there too.
xdotool mousemove 1270 1010
sleep 0.2
xdotool mousemove 1010 760
wayland() { env -u DISPLAY WAYLAND_DISPLAY=kestrane-test SDL_VIDEODRIVER=wayland "$@"; }

# A display that takes the connection and never answers, started first, beside the real one.
python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(1); c = s.accept(); time.sleep(60)' \
  "$work/run/dead" &
x_session_track $!
for _ in $(seq 50); do [[ -S $work/run/dead ]] && break; sleep 0.1; done
env -u DISPLAY WAYLAND_DISPLAY=dead SDL_VIDEODRIVER=wayland "$kestrane" >"$work/dead.log" 2>&1 &
dead=$!
x_session_track "$dead"

# What kestrane-drive draws once the compute button is clicked.
printf 'click ComComputer\nmove 1270 1010\nshot %s\n' "$work/drive/computed.png" >"$work/drive.kds"
env -u DISPLAY "$drive" --settings "$work/drive" <"$work/drive.kds" >"$work/drive.out"

# screen NAME: the compositor's output. place NAME: where the windows on it lie ("x y w h").
screen() { import -window "$output" "$work/$1"; }
place() { convert "$work/$1" -trim -format '%X %Y %w %h\n' info: 2>/dev/null | tr -d '+'; }
# shown W H: waits for the output to hold windows covering exactly W x H, and sets x and y.
shown() {
  local w h
  for _ in $(seq 40); do
    screen now.png
    read -r x y w h < <(place now.png)
    [[ $w == "$1" && $h == "$2" ]] && return 0
    sleep 0.25
  done
  echo "the output shows ${w}x$h, not $1x$2"
  return 1
}
alive() { kill -0 "$pid" 2>/dev/null || { echo "the program ended $1"; cat "$work/kestrane.log"; exit 1; }; }

wayland "$kestrane" >"$work/kestrane.log" 2>&1 &
pid=$!
x_session_track "$pid"
shown 666 482
# The compute button: the strip lies at 8,51 in the window, the button at 480,337 on it.
xdotool mousemove $((x + 8 + 480 + 80)) $((y + 51 + 337 + 13)) click 1 mousemove 1010 760
same=""
for _ in $(seq 20); do
  screen now.png
  convert "$work/now.png" -crop "666x482+$x+$y" +repage "$work/computed.png"
  same=$(compare -metric AE "$work/computed.png" "$work/drive/computed.png" "$work/diff-computed.png" 2>&1 || true)
  [[ $same == 0 ]] && break
  sleep 0.2
done
[[ $same == 0 ]] || { echo "the window differs from kestrane-drive's picture in $same pixels"; exit 1; }

# The close button's tip, and the system menu from a right click on the title bar, are drawn in
# the window (the output shows nothing beside it) and leave the program running.
xdotool mousemove $((x + 651)) $((y + 15))
sleep 0.2
xdotool mousemove $((x + 652)) $((y + 16))
sleep 1.5
screen tip.png
alive "after its tooltip"
xdotool mousemove $((x + 300)) $((y + 10)) click 3
sleep 1
screen menu.png
alive "after its menu"
compare -metric AE "$work/tip.png" "$work/menu.png" /dev/null 2>/dev/null &&
  { echo "the menu did not show"; exit 1; }
xdotool key --clearmodifiers Escape
xdotool mousemove 1010 760
shown 666 482

# The title bar drags the window by as much as the pointer moved.
xdotool mousemove $((x + 300)) $((y + 10)) mousedown 1
sleep 0.2
for step in 1 2 3 4 5; do xdotool mousemove $((x + 300 + step * 20)) $((y + 10 + step * 10)); sleep 0.05; done
xdotool mouseup 1
xdotool mousemove 1010 760
ox=$x oy=$y
shown 666 482
[[ $x == $((ox + 100)) && $y == $((oy + 50)) ]] || { echo "dragged to $x,$y, not $((ox + 100)),$((oy + 50))"; exit 1; }

# dialog_shown: waits for a second window on the output, beside what before.png holds.
dialog_shown() {
  for _ in $(seq 40); do
    screen now.png
    [[ $(compare -metric AE "$work/before.png" "$work/now.png" /dev/null 2>&1 || true) -gt 5000 ]] && return 0
    sleep 0.25
  done
  echo "no dialog opened"
  return 1
}
# The About button (at 626,59 in the window) opens its dialog; Enter closes it.
screen before.png
xdotool mousemove $((x + 626)) $((y + 59)) click 1 mousemove 1010 760
dialog_shown
screen about.png
xdotool key --clearmodifiers Return
shown 666 482

# A second start: its notice, then Enter; it ends by itself with status 0, the first one runs on.
screen before.png
wayland "$kestrane" >"$work/second.log" 2>&1 &
second=$!
x_session_track "$second"
dialog_shown
screen second.png
xdotool key --clearmodifiers Return
for _ in $(seq 40); do kill -0 "$second" 2>/dev/null || break; sleep 0.25; done
if kill -0 "$second" 2>/dev/null; then echo "the second copy did not end by itself"; exit 1; fi
wait "$second" || { echo "the second copy ended with status $?"; cat "$work/second.log"; exit 1; }
alive "when a second copy started"

# The close button ends the program, with status 0.
shown 666 482
xdotool mousemove $((x + 652)) $((y + 16)) click 1 mousemove 1010 760
for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
if kill -0 "$pid" 2>/dev/null; then echo "the close button did not end the program"; exit 1; fi
wait "$pid" || { echo "the program ended with status $?"; cat "$work/kestrane.log"; exit 1; }

# The start on the silent display has ended by now, saying why.
for _ in $(seq 60); do kill -0 "$dead" 2>/dev/null || break; sleep 0.25; done
if kill -0 "$dead" 2>/dev/null; then echo "the start on a silent display is still running"; exit 1; fi
status=0
wait "$dead" || status=$?
[[ $status == 1 ]] || { echo "the start on a silent display ended with status $status"; exit 1; }
grep -q "showed no window within" "$work/dead.log" || { echo "it did not say why:"; cat "$work/dead.log"; exit 1; }
echo "ok"
