#!/usr/bin/env bash
# Signals on a real desktop (Xvfb and openbox): SIGTERM, SIGINT and SIGHUP each end the program
# with its about dialog open, by that signal and at once; SIGTERM ends a second start with its
# notice open the same way; SIGTERM ends a copy whose display has
# stopped answering, both while it runs and while it connects. Skips (77) without an X server.
# usage: kestrane_signals_test.sh KESTRANE WORKDIR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
kestrane=$1
work=$2
# shellcheck source=../tools/x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_folders "$work"
x_session_require Xvfb openbox xdotool import
x_session_start "$work" 1280x1024
xvfb=${x_session_pids[0]}
export KESTRANE_SCALE=1 SDL_VIDEODRIVER=x11

# ends PID SECONDS: sets status to what PID ended with within SECONDS, or to "running".
ends() {
  status=running
  for _ in $(seq $(( $2 * 10 ))); do
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1" && status=0 || status=$?
      break
    fi
    sleep 0.1
  done
}

for sig in TERM INT HUP; do
  # A shell starts background jobs with SIGINT ignored; a user's Ctrl+C reaches the program.
  env --default-signal=INT "$kestrane" >"$work/$sig.log" 2>&1 &
  pid=$!
  x_session_track "$pid"
  wid=$(x_session_window "Kestrane v5.0.0914" "$pid")
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  # The about button, at the right end of the row below the title bar.
  xdotool mousemove --sync $(( X + 628 )) $(( Y + 58 )) click 1
  about=$(x_session_window "关于软件" "$pid")
  [[ $sig == TERM ]] && import -window "$about" "$work/about.png"
  kill -"$sig" "$pid"
  ends "$pid" 5
  want=$(( 128 + $(kill -l "$sig") ))
  [[ $status == "$want" ]] || { echo "SIG$sig with the about dialog open: status $status, not $want"; cat "$work/$sig.log"; exit 1; }
done

# A second start ended by SIGTERM while its notice "软件已在运行..." is open ends by that signal
# too, and leaves the running window as it was (here minimized) instead of raising it. Both
# copies have a relative runtime folder, which they share the config folder's lock in place of,
# and which no library may turn into folders under the current one (a refused key beeps).
mkdir -p "$work/cwd"
(cd "$work/cwd" && XDG_RUNTIME_DIR=relative/run exec "$kestrane") >"$work/first.log" 2>&1 &
first=$!
x_session_track "$first"
main=$(x_session_window "Kestrane v5.0.0914" "$first")
xdotool type --window "$main" a
xdotool windowminimize --sync "$main"
(cd "$work/cwd" && XDG_RUNTIME_DIR=relative/run exec "$kestrane") >"$work/second.log" 2>&1 &
second=$!
x_session_track "$second"
x_session_window "提示" "$second" >/dev/null
kill -TERM "$second"
ends "$second" 5
[[ $status == 143 ]] || { echo "SIGTERM with the second start's notice open: status $status, not 143"; cat "$work/second.log"; exit 1; }
sleep 0.5
[[ -z $(xdotool search --onlyvisible --name "Kestrane v5.0.0914" 2>/dev/null || true) ]] ||
  { echo "the running window was raised after the second start's signal"; exit 1; }
kill -TERM "$first"
ends "$first" 5
[[ -z $(ls -A "$work/cwd") ]] || { echo "a relative runtime folder was made:" $(find "$work/cwd"); exit 1; }

# The display stops answering while the window is up: SIGTERM still ends the program.
x_session_launch "$work/stalled.log" "$kestrane"
x_session_window "Kestrane v5.0.0914" "$pid" >/dev/null
kill -STOP "$xvfb"
kill -TERM "$pid"
ends "$pid" 10
kill -CONT "$xvfb"
[[ $status != running ]] || { echo "SIGTERM did not end a program whose display stopped answering"; kill -KILL "$pid"; exit 1; }

# A display that takes the connection and never answers: the start can still be ended.
kill -STOP "$xvfb"
x_session_launch "$work/connecting.log" "$kestrane"
sleep 1
kill -TERM "$pid"
ends "$pid" 10
kill -CONT "$xvfb"
[[ $status != running ]] || { echo "SIGTERM did not end a program waiting for its display"; kill -KILL "$pid"; exit 1; }
echo "every signal ended the program"
