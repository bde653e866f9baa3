#!/usr/bin/env bash
# kestrane where no display will have it: DISPLAY at a display that does not exist, an X server
# that refuses a client without its cookie, WAYLAND_DISPLAY at no compositor. Each start ends
# within seconds with status 1 and "cannot open the window" and the place it looked, and leaves
# the single-copy lock free: a start on the same X server with its cookie then opens the window.
# Skips (77) where no X server can be started.
# usage: kestrane_no_display_test.sh KESTRANE WORKDIR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
kestrane=$1
work=$2
# shellcheck source=../tools/x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_folders "$work"
x_session_require Xvfb openbox xdotool xprop xauth mcookie flock
# A server that admits only holders of its cookie; the wildcard entry fits whichever display
# number the session gets.
printf 'ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 %s\n' "$(mcookie)" |
  xauth -f "$work/cookie" nmerge -
export XAUTHORITY=$work/cookie
X_SESSION_XVFB_ARGS="-auth $work/cookie" x_session_start "$work" 1024x768
export KESTRANE_SCALE=1
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
good_display=$DISPLAY
dead=7391
while [[ -e /tmp/.X11-unix/X$dead ]]; do dead=$((dead + 1)); done
: >"$work/no-cookie"

# refused NAME EXPECTED ENV...: kestrane under ENV ends in time, with status 1 and EXPECTED.
refused() {
  local name=$1 expected=$2 status=0 start elapsed
  shift 2
  start=$(date +%s%N)
  env "$@" timeout 20 "$kestrane" >"$work/$name.log" 2>&1 || status=$?
  elapsed=$((($(date +%s%N) - start) / 1000000))
  [[ $status == 1 ]] || { echo "$name: status $status, not 1"; cat "$work/$name.log"; exit 1; }
  ((elapsed < 5000)) || { echo "$name: took $elapsed ms"; exit 1; }
  grep -qxF "kestrane: cannot open the window: $expected" "$work/$name.log" ||
    { echo "$name: the message is not 'cannot open the window: $expected':"; cat "$work/$name.log"; exit 1; }
  # The lock is taken only once a window can be shown.
  [[ ! -e $work/run/Kestrane.lock ]] || flock -n "$work/run/Kestrane.lock" true ||
    { echo "$name: the single-copy lock is held"; exit 1; }
}
refused dead "x11 not available (DISPLAY=:$dead); wayland not available (WAYLAND_DISPLAY is not set)" \
  DISPLAY=":$dead"
refused no-cookie "x11 not available (DISPLAY=$good_display); wayland not available (WAYLAND_DISPLAY is not set)" \
  XAUTHORITY="$work/no-cookie"
refused no-compositor "x11 not available (DISPLAY is not set); wayland not available (WAYLAND_DISPLAY=kestrane-none)" \
  -u DISPLAY WAYLAND_DISPLAY=kestrane-none

# The same server with the cookie: the window opens, so no earlier start is taken for a running copy.
# Without a session bus the program starts none (libdbus would launch one for SDL's input
# method, leaving a daemon behind and forking from a process with threads).
env -u DBUS_SESSION_BUS_ADDRESS "$kestrane" >"$work/good.log" 2>&1 &
pid=$!
x_session_track "$pid"
x_session_window "Kestrane v5.0.0914" "$pid" >/dev/null || { cat "$work/good.log"; exit 1; }
for launcher in $(pgrep -f "dbus-launch --autolaunch" || true); do
  if tr '\0' '\n' <"/proc/$launcher/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY"; then
    echo "a session bus was launched for the display"; exit 1
  fi
done
xdotool key --clearmodifiers alt+F4
for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
if kill -0 "$pid" 2>/dev/null; then echo "Alt+F4 did not end the program"; exit 1; fi
wait "$pid"
echo "ok"
