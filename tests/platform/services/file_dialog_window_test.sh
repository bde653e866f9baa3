#!/usr/bin/env bash
# The file chooser through zenity on a real display: a file chosen by typing its path comes back
# whole, a cancelled chooser gives the empty text. Skips (77) without Xvfb, openbox, xdotool or
# zenity.
# usage: file_dialog_window_test.sh PROBE WORKDIR
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
probe=$1
work=$2
rm -rf "$work"
mkdir -p "$work/pictures"
for tool in Xvfb openbox xdotool xprop zenity; do
  command -v "$tool" >/dev/null || { echo "skipped: missing $tool"; exit 77; }
done
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

display=""
for _ in $(seq 20); do
  n=$(( 300 + RANDOM % 600 ))
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  up=no
  for _ in $(seq 100); do
    if DISPLAY=":$n" xprop -root >/dev/null 2>&1; then up=yes; break; fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ $up == yes ]]; then pids+=($xvfb_pid); display=$n; break; fi
  kill "$xvfb_pid" 2>/dev/null || true
done
[[ -n "$display" ]] || { echo "skipped: Xvfb did not start"; exit 77; }
export DISPLAY=":$display"
# The portal is not what is tested here.
unset DBUS_SESSION_BUS_ADDRESS
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && break
  sleep 0.1
done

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
