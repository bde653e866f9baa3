#!/usr/bin/env bash
# The file chooser through zenity on a real display: a file chosen by typing its path comes back
# whole, a cancelled chooser gives the empty text. Skips (77) without Xvfb, openbox, xdotool or
# zenity.
# usage: file_dialog_window_test.sh PROBE WORKDIR
probe=$1
work=$2
rm -rf "$work"
mkdir -p "$work/pictures"
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
# shellcheck source=../../tools/x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_require Xvfb openbox xdotool xprop zenity
# The portal is not what is tested here.
unset DBUS_SESSION_BUS_ADDRESS
x_session_start "$work" 1024x768

chosen="$work/pictures/tab picture.bmp"
printf 'BM' >"$chosen"

# Runs the probe, waits for the chooser, then types `keys...` into it; prints the probe's answer.
choose() {
  "$probe" "$work/pictures" "Bitmaps (*.bmp)|*.bmp" >"$work/out.txt" 2>"$work/err.txt" &
  local pid=$! wid=""
  for _ in $(seq 120); do
    wid=$(xdotool search --onlyvisible --name "^Open File$" 2>/dev/null | head -n1 || true)
    [[ -n "$wid" ]] && break
    sleep 0.25
  done
  [[ -n "$wid" ]] || { echo "the chooser did not appear"; cat "$work/err.txt"; kill "$pid"; exit 1; }
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
  sleep 1
  "$@"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$pid"
  cat "$work/out.txt"
}
type_path() {
  xdotool type --delay 30 "$chosen"
  sleep 0.5
  xdotool key Return
}
cancel() { xdotool key Escape; }

got=$(choose type_path)
[[ "$got" == "[$chosen]" ]] || { echo "chose $got instead of [$chosen]"; exit 1; }
got=$(choose cancel)
[[ "$got" == "[]" ]] || { echo "a cancelled chooser gave $got"; exit 1; }
echo ok
