#!/usr/bin/env bash
# Opens the gallery's controls page in a real SDL window under Xvfb and openbox, types into
# its edit field with xdotool, and checks that the window's pixels equal the headless picture
# of the same state. Then checks that the window, sitting still, sleeps.
# usage: real_window_test.sh GALLERY WORKDIR
# Memory the system libraries keep for the life of the process is not ours to report.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
gallery=$1
work=$2
text="Hello 123"
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=../x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_require Xvfb openbox xdotool xprop import compare

# The picture to expect: the same page after the same typing, drawn headless.
"$gallery" --out "$work/headless" --page controls --type "$text" >/dev/null
expected="$work/headless/controls.png"

x_session_start "$work" 1024x768

KESTRANE_SCALE=1 SDL_VIDEODRIVER=x11 "$gallery" --window --page controls --steady-caret >"$work/gallery.log" 2>&1 &
gallery_pid=$!
x_session_track "$gallery_pid"

wid=$(x_session_window "Kestrane gallery - Controls" "$gallery_pid") || {
  echo "the gallery's window did not appear; windows on $DISPLAY:"
  xwininfo -root -tree 2>&1 | head -n 20
  cat "$work/gallery.log"
  exit 1
}
[[ "$(xdotool getactivewindow 2>/dev/null || true)" == "$wid" ]] || { echo "the window never became active"; exit 1; }
sleep 0.5
xdotool type --delay 40 "$text"

# The window shows the typed text once the program has handled every key.
same=no
for _ in $(seq 40); do
  sleep 0.25
  import -window "$wid" "$work/window.png"
  if differing=$(compare -metric AE "$work/window.png" "$expected" "$work/diff.png" 2>&1); then
    same=yes
    break
  fi
done
if [[ $same != yes ]]; then
  echo "the window differs from the headless picture in $differing pixels (see $work/diff.png)"
  exit 1
fi
echo "window pixels equal the headless picture"

# Sitting still for three seconds, the program sleeps: processor time from /proc.
cpu_ns() { awk '{print $1}' "/proc/$gallery_pid/schedstat"; }
before=$(cpu_ns)
sleep 3
after=$(cpu_ns)
idle_ms=$(( (after - before) / 1000000 ))
echo "processor time sitting still for 3 s: ${idle_ms} ms"
if (( idle_ms > 300 )); then
  echo "the window keeps the processor busy while nothing happens"
  exit 1
fi

# Alt+F4 closes the window and the program ends cleanly.
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$gallery_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$gallery_pid" 2>/dev/null; then
  echo "the gallery did not end after Alt+F4"
  exit 1
fi
wait "$gallery_pid" || { echo "the gallery ended with an error:"; cat "$work/gallery.log"; exit 1; }
echo "ok"
