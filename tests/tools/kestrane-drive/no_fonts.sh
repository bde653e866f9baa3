#!/bin/sh
# The designs' faces are not installed (fontconfig offers only DejaVu): the program says which are
# missing on stderr and once in its window, draws with the face it has, and goes on.
#   no_fonts.sh DRIVE WORK
set -u
drive=$1
work=$2
rm -rf "$work"
mkdir -p "$work/settings" "$work/cache"
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[ -f "$dejavu" ] || { echo "skipped: no DejaVu Sans"; exit 77; }
cat > "$work/fonts.conf" << CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$(dirname "$dejavu")</dir><cachedir>$work/cache</cachedir></fontconfig>
CONF
status=0
printf 'shot %s\nget Label37.Caption\n' "$work/window.png" |
    FONTCONFIG_FILE="$work/fonts.conf" timeout 60 "$drive" --settings "$work/settings" > "$work/out" 2> "$work/err" ||
    status=$?
failed=0
if [ "$status" -ne 0 ] || ! grep -q '^Label37.Caption=' "$work/out"; then
    echo "the program did not go on (status $status)" >&2
    failed=1
fi
if [ "$(grep -c '^message 提示|找不到界面所用的字体' "$work/out")" -ne 1 ] ||
    ! grep -q '^message 提示|找不到界面所用的字体:\\r\\nAR PL UMing CN (宋体)' "$work/out"; then
    echo "the window did not say once which font is missing" >&2
    failed=1
fi
if ! grep -q 'the font "AR PL UMing CN" (for 宋体) is not installed; "DejaVu [^"]*" is used instead' "$work/err"; then
    echo "standard error does not name the missing font" >&2
    failed=1
fi
[ "$failed" -eq 0 ] || cat "$work/out" "$work/err" >&2
exit $failed
