#!/usr/bin/env bash
# Opens the gallery's dialog page in a real SDL window under Xvfb and openbox and opens the
# message dialog over it for each buttons code, as the program would: each dialog must appear
# centred over its owner, take Enter on its first button or a click on another, and give back
# the right result; one with no button ends through its frame with the result kept.
# Skips (77) where no X server can be started.
# usage: dialog_window_test.sh GALLERY WORKDIR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
gallery=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
# shellcheck source=../x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_require Xvfb openbox xdotool xprop
x_session_start "$work" 1280x1024

KESTRANE_SCALE=1 SDL_VIDEODRIVER=x11 "$gallery" --window --page dialog >"$work/gallery.log" 2>&1 &
gallery_pid=$!
x_session_track "$gallery_pid"
wid=$(x_session_window "Kestrane gallery - Message dialog" "$gallery_pid")
sleep 0.5
geometry() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'; }
read -r ox oy ow oh < <(geometry "$wid")

# kind (the page's button, from 1), the dialog's title, how it is answered, the result.
# Answers: "key K" presses K; "click X Y" clicks the dialog's pixel X, Y.
cases=(
  "1|提示|key Return|1"
  "2|提示|click 206 124|2"
  "3|限制提示|click 206 124|3"
  "4|提示|key Return|4"
  "5|错误提示|click 169 124|5"
  "6|提示|key alt+F4|5"
)
for c in "${cases[@]}"; do
  IFS='|' read -r kind title answer result <<<"$c"
  before=$(grep -c '^result ' "$work/gallery.log" || true)
  xdotool mousemove --sync $(( ox + 10 + (kind - 1) * 116 + 55 )) $(( oy + 3 * 180 + 14 + 12 )) click 1
  dialog=$(x_session_window "$title" "$gallery_pid")
  read -r dx dy dw dh < <(geometry "$dialog")
  # Centred over the owner, give or take the rounding of odd sizes.
  off_x=$(( (dx + dw / 2) - (ox + ow / 2) )) off_y=$(( (dy + dh / 2) - (oy + oh / 2) ))
  if (( off_x < -2 || off_x > 2 || off_y < -2 || off_y > 2 )); then
    echo "kind $kind: dialog at $dx,$dy ${dw}x$dh is not centred over the owner at $ox,$oy ${ow}x$oh"; exit 1
  fi
  sleep 0.3
  case $answer in
    key*) xdotool key --clearmodifiers "${answer#key }" ;;
    click*) read -r _ px py <<<"$answer"; xdotool mousemove --sync $(( dx + px )) $(( dy + py )) click 1 ;;
  esac
  got=""
  for _ in $(seq 40); do
    if (( $(grep -c '^result ' "$work/gallery.log" || true) > before )); then
      got=$(grep '^result ' "$work/gallery.log" | tail -n1)
      break
    fi
    sleep 0.1
  done
  [[ "$got" == "result $result" ]] || { echo "kind $kind answered by $answer: '$got', expected result $result"; cat "$work/gallery.log"; exit 1; }
  if x_session_find "$title" >/dev/null; then
    echo "kind $kind: the dialog is still shown after its answer"; exit 1
  fi
  echo "kind $kind: $got"
done
echo ok
