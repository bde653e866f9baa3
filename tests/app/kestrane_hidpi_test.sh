#!/usr/bin/env bash
# The real program on a 3840x2160 screen whose desktop asks for 192 dots per inch (Xft.dpi in
# the X resource database, as a settings daemon publishes it), nothing else choosing the scale:
#   - the window is twice its design size, 1332x964;
#   - solid lines and fills (the frame's border, a field's face and border) are exactly
#     kestrane-drive's picture of the same window at design size, each pixel doubled;
#   - text is rasterised at the larger size: the rows of a label's ink are not pairwise equal,
#     as they are in the doubled picture.
# Skips (77) where no X server can be started.
# usage: kestrane_hidpi_test.sh KESTRANE KESTRANE_DRIVE WORKDIR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
kestrane=$1
drive=$2
work=$3
# shellcheck source=../tools/x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_folders "$work" drive
x_session_require Xvfb openbox xdotool xprop import compare convert
x_session_start "$work" 3840x2160
xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	192"
export SDL_VIDEODRIVER=x11
unset KESTRANE_SCALE GDK_SCALE

# The window as it opens, at design size.
printf 'move 700 700\nshot %s\n' "$work/drive/main.png" >"$work/drive.kds"
"$drive" --settings "$work/drive" <"$work/drive.kds" >"$work/drive.out"
convert "$work/drive/main.png" -filter point -resize 200% "$work/doubled.png"

xdotool mousemove 3800 2100
x_session_launch "$work/kestrane.log" "$kestrane"
wid=$(x_session_window "Kestrane v5.0.0914" "$pid")
eval "$(xdotool getwindowgeometry --shell "$wid")"
[[ "${WIDTH}x$HEIGHT" == 1332x964 ]] || { echo "the window is ${WIDTH}x$HEIGHT, not 1332x964"; exit 1; }
xdotool mousemove 3800 2100
# crop PICTURE X Y W H OUT: the part of a picture at design coordinates, in the doubled pixels.
crop() { convert "$1" -crop "$(($5 * 2))x$(($6 * 2))+$(($3 * 2))+$(($4 * 2))" +repage "$work/$2"; }
solid_parts=("0 30 6 430" "548 98 74 28" "660 30 6 430")
for _ in $(seq 20); do
  import -window "$wid" "$work/window.png"
  same=yes
  for part in "${solid_parts[@]}"; do
    # shellcheck disable=SC2086
    crop "$work/window.png" shown.png $part
    # shellcheck disable=SC2086
    crop "$work/doubled.png" expected.png $part
    [[ $(compare -metric AE "$work/shown.png" "$work/expected.png" null: 2>&1 || true) == 0 ]] || { same=no; break; }
  done
  [[ $same == yes ]] && break
  sleep 0.2
done
[[ $same == yes ]] || { echo "the solid part $part is not the design picture doubled (see $work/shown.png)"; exit 1; }

# unlike_twins PICTURE: how many pixels of the even rows differ from the odd row below them.
unlike_twins() {
  convert "$1" -define sample:offset=25 -sample 100%x50% "$work/even.png"
  convert "$1" -define sample:offset=75 -sample 100%x50% "$work/odd.png"
  compare -metric AE "$work/even.png" "$work/odd.png" null: 2>&1 || true
}
# The label 应付工资, in the window and in the doubled picture.
crop "$work/window.png" label.png 494 100 52 22
crop "$work/doubled.png" label-doubled.png 494 100 52 22
[[ $(unlike_twins "$work/label-doubled.png") == 0 ]] || { echo "the doubled picture's rows are not pairwise equal"; exit 1; }
twins=$(unlike_twins "$work/label.png")
echo "the label's rows differ from their twins in $twins pixels"
(( twins > 50 )) || { echo "the label's text is enlarged, not drawn at the larger size"; exit 1; }
xdotool windowclose "$wid" 2>/dev/null || kill "$pid"
echo "ok"
