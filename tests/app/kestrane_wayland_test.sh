#!/usr/bin/env bash
# The program on native Wayland: weston and mutter (each with its output on an Xvfb of the test's
# own, which gives it a pointer and a keyboard), the program with no X display at all.
#   - the window shows, its picture equal to kestrane-drive's for the same state;
#   - a tooltip and the system menu show inside the window and the connection survives them;
#   - the title bar drags the window (the compositor moves it);
#   - a dialog opens and closes, a second start hands over and ends, the close button ends the
#     program with status 0;
#   - a start on a Wayland display that never answers says so and ends (status 1) within seconds,
#     while a copy beside it on the real display starts as the only one.
# The same checks run again under GNOME's mutter, nested on the Xvfb as a Wayland compositor alone.
# There, while another window covers the program's, a second start without an activation token
# leaves it covered, and one with a token the compositor granted (WAYLAND_TOKEN's, for a click on
# its window) brings it forward.
# Skips (77) where no X server can be started or weston or mutter is missing.
# usage: kestrane_wayland_test.sh KESTRANE KESTRANE_DRIVE WORKDIR [WAYLAND_TOKEN]
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
kestrane=$1
drive=$2
work=$3
token_client=${4:-}
# shellcheck source=../tools/x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_folders "$work" drive
x_session_require Xvfb weston mutter dbus-daemon xdotool import convert compare python3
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
weston=$!
x_session_track "$weston"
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
socket=kestrane-test
wayland() { env -u DISPLAY WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland "$@"; }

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

# The compositor under test: its output (screen NAME takes a picture of it), its size, and where
# the pointer waits off the windows (park).
out_w=1024 out_h=768
screen() { import -window "$output" "$work/$1"; }
park() { xdotool mousemove 1010 760; }
# found: waits for the program's window on the output and sets x and y to its top-left. It is
# found by its title bar's row of pixels, which no other window or background has.
found() {
  local at=""
  for _ in $(seq 40); do
    screen now.png
    at=$(python3 -c 'import subprocess, sys
rgb = lambda p: subprocess.run(["convert", p, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
screen, window, width = rgb(sys.argv[1]), rgb(sys.argv[2]), int(sys.argv[3])
row = window[10 * 666 * 3:11 * 666 * 3]
at = screen.find(row)
while at >= 0 and at % 3:
    at = screen.find(row, at + 1)
print("" if at < 0 else "%d %d" % (at // 3 % width, at // 3 // width - 10))' "$work/now.png" "$work/drive/computed.png" "$out_w")
    [[ -n $at ]] && { read -r x y <<<"$at"; return 0; }
    sleep 0.25
  done
  echo "$name: the window's title bar is not on the output"
  return 1
}
alive() { kill -0 "$pid" 2>/dev/null || { echo "$name: the program ended $1"; cat "$work/kestrane.log"; exit 1; }; }
# colour_at X Y: the colour of the output's pixel there (on now.png), as #RRGGBB.
colour_at() { convert "$work/now.png" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1; }
# changed: waits for a window beside those on before.png.
changed() {
  for _ in $(seq 40); do
    screen now.png
    [[ $(compare -metric AE "$work/before.png" "$work/now.png" /dev/null 2>&1 || true) -gt 5000 ]] && return 0
    sleep 0.25
  done
  echo "$name: no dialog opened"
  return 1
}

# checks NAME: the program's run on the compositor under test; pictures are kept as NAME-*.png.
checks() {
  name=$1
  park
  wayland "$kestrane" >"$work/kestrane.log" 2>&1 &
  pid=$!
  x_session_track "$pid"
  found
  # The compute button: the strip lies at 8,51 in the window, the button at 480,337 on it.
  xdotool mousemove $((x + 8 + 480 + 80)) $((y + 51 + 337 + 13)) click 1
  park
  local same=""
  for _ in $(seq 20); do
    screen now.png
    convert "$work/now.png" -crop "666x482+$x+$y" +repage "$work/$name-computed.png"
    same=$(compare -metric AE "$work/$name-computed.png" "$work/drive/computed.png" /dev/null 2>&1 || true)
    [[ $same == 0 ]] && break
    sleep 0.2
  done
  [[ $same == 0 ]] || { echo "$name: the window differs from kestrane-drive's picture in $same pixels"; exit 1; }

  # The close button's tip, and the system menu from a right click on the title bar, are drawn in
  # the window and leave the program running.
  xdotool mousemove $((x + 651)) $((y + 15))
  sleep 0.2
  xdotool mousemove $((x + 652)) $((y + 16))
  sleep 1.5
  screen "$name-tip.png"
  alive "after its tooltip"
  xdotool mousemove $((x + 300)) $((y + 10)) click 3
  sleep 1
  screen "$name-menu.png"
  alive "after its menu"
  compare -metric AE "$work/$name-tip.png" "$work/$name-menu.png" /dev/null 2>/dev/null &&
    { echo "$name: the menu did not show"; exit 1; }
  xdotool key --clearmodifiers Escape
  park

  # The title bar drags the window by as much as the pointer moved, towards the output's middle.
  found
  local dx=40 dy=30 ox=$x oy=$y
  (( x + 333 > out_w / 2 )) && dx=-40
  (( y + 241 > out_h / 2 )) && dy=-30
  xdotool mousemove $((x + 300)) $((y + 10)) mousedown 1
  sleep 0.2
  for step in 1 2 3 4 5; do xdotool mousemove $((ox + 300 + step * dx / 5)) $((oy + 10 + step * dy / 5)); sleep 0.05; done
  xdotool mouseup 1
  park
  sleep 0.3
  found
  [[ $x == $((ox + dx)) && $y == $((oy + dy)) ]] || { echo "$name: dragged to $x,$y, not $((ox + dx)),$((oy + dy))"; exit 1; }

  # The About button (at 626,59 in the window) opens its dialog; Enter closes it.
  screen before.png
  xdotool mousemove $((x + 626)) $((y + 59)) click 1
  park
  changed
  screen "$name-about.png"
  xdotool key --clearmodifiers Return
  found

  # Where a token can be had: a window of another program over the whole output, which has the
  # keyboard from now on (wayland-token paints it #2060C0).
  local client=""
  if [[ $name == mutter && -n $token_client ]]; then
    wayland "$token_client" "$out_w" "$out_h" >"$work/token.out" 2>"$work/token.log" &
    client=$!
    x_session_track "$client"
    for _ in $(seq 40); do
      screen now.png
      [[ $(colour_at $((x + 333)) $((y + 241))) == "#2060C0" ]] && break
      sleep 0.25
    done
    [[ $(colour_at $((x + 333)) $((y + 241))) == "#2060C0" ]] ||
      { echo "$name: no window covers the program's"; cat "$work/token.log"; exit 1; }
  fi

  # A second start: its notice, then Enter; it ends by itself with status 0, the first one runs on.
  screen before.png
  wayland "$kestrane" >"$work/second.log" 2>&1 &
  local second=$!
  x_session_track "$second"
  changed
  screen "$name-second.png"
  xdotool key --clearmodifiers Return
  for _ in $(seq 40); do kill -0 "$second" 2>/dev/null || break; sleep 0.25; done
  if kill -0 "$second" 2>/dev/null; then echo "$name: the second copy did not end by itself"; exit 1; fi
  wait "$second" || { echo "$name: the second copy ended with status $?"; cat "$work/second.log"; exit 1; }
  alive "when a second copy started"

  if [[ -n $client ]]; then
    # Without a token the compositor refuses the program's own request: the window stays covered.
    sleep 0.5
    screen now.png
    [[ $(colour_at $((x + 333)) $((y + 241))) == "#2060C0" ]] ||
      { echo "$name: a second start without a token brought the window forward"; exit 1; }
    # The notice's title bar (a row of pixels of what that start added) tells when it shows again.
    python3 -c 'import subprocess, sys
rgb = lambda p: subprocess.run(["convert", p, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
a, b, width = rgb(sys.argv[1]), rgb(sys.argv[2]), int(sys.argv[3])
changed = [i // 3 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]]
xs, ys = [i % width for i in changed], [i // width for i in changed]
top, left, right = min(ys) + 15, min(xs), max(xs) + 1
open(sys.argv[4], "wb").write(b[(top * width + left) * 3:(top * width + right) * 3])' \
      "$work/before.png" "$work/$name-second.png" "$out_w" "$work/notice.row"
    # A press on the covering window is the user's act its token stands for (mutter honours it
    # while that window has the pointer); a second start given that token hands it on at once,
    # then shows its notice; once that is dismissed the window is in front and active.
    xdotool click 1
    for _ in $(seq 40); do [[ -s $work/token.out ]] && break; sleep 0.1; done
    local token
    token=$(head -1 "$work/token.out")
    [[ -n $token ]] || { echo "$name: the compositor granted no token"; cat "$work/token.log"; exit 1; }
    XDG_ACTIVATION_TOKEN=$token wayland "$kestrane" >"$work/second.log" 2>&1 &
    second=$!
    x_session_track "$second"
    local shown=""
    for _ in $(seq 40); do
      screen now.png
      shown=$(python3 -c 'import subprocess, sys
screen = subprocess.run(["convert", sys.argv[1], "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
row = open(sys.argv[2], "rb").read()
at = screen.find(row)
while at >= 0 and at % 3:
    at = screen.find(row, at + 1)
print("yes" if at >= 0 else "")' "$work/now.png" "$work/notice.row")
      [[ -n $shown ]] && break
      sleep 0.25
    done
    [[ -n $shown ]] || { echo "$name: the second start with a token showed no notice"; exit 1; }
    screen "$name-token-notice.png"
    xdotool key --clearmodifiers Return
    for _ in $(seq 40); do kill -0 "$second" 2>/dev/null || break; sleep 0.25; done
    wait "$second" || { echo "$name: the second copy with a token ended with status $?"; cat "$work/second.log"; exit 1; }
    found
    screen "$name-activated.png"
    kill "$client"
    wait "$client" 2>/dev/null || true
  fi

  # The close button ends the program, with status 0.
  found
  xdotool mousemove $((x + 652)) $((y + 16)) click 1
  park
  for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
  if kill -0 "$pid" 2>/dev/null; then echo "$name: the close button did not end the program"; exit 1; fi
  wait "$pid" || { echo "$name: the program ended with status $?"; cat "$work/kestrane.log"; exit 1; }
}

checks weston

# The start on the silent display has ended by now, saying why.
for _ in $(seq 60); do kill -0 "$dead" 2>/dev/null || break; sleep 0.25; done
if kill -0 "$dead" 2>/dev/null; then echo "the start on a silent display is still running"; exit 1; fi
status=0
wait "$dead" || status=$?
[[ $status == 1 ]] || { echo "the start on a silent display ended with status $status"; exit 1; }
grep -q "showed no window within" "$work/dead.log" || { echo "it did not say why:"; cat "$work/dead.log"; exit 1; }
kill "$weston"

# mutter nested: its output is an 800x600 window at the Xvfb's top-left that follows the X pointer
# where it stands, and draws the pointer itself. It wants a session bus: one of the test's own,
# ended with it (dbus-run-session would leave its bus running when ended by a signal).
dbus-daemon --session --nofork --print-address >"$work/bus" 2>"$work/bus.log" &
x_session_track $!
for _ in $(seq 50); do [[ -s $work/bus ]] && break; sleep 0.1; done
[[ -s $work/bus ]] || { echo "the session bus did not start"; cat "$work/bus.log"; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus") mutter --nested --wayland --no-x11 \
  --wayland-display=kestrane-mutter >"$work/mutter.log" 2>&1 &
x_session_track $!
for _ in $(seq 100); do [[ -S $work/run/kestrane-mutter ]] && break; sleep 0.1; done
[[ -S $work/run/kestrane-mutter ]] || { echo "mutter did not start"; cat "$work/mutter.log"; exit 1; }
socket=kestrane-mutter out_w=800 out_h=600
screen() { import -window root -crop 800x600+0+0 +repage "$work/$1"; }
park() { xdotool mousemove 795 595; }
checks mutter
echo "ok"
