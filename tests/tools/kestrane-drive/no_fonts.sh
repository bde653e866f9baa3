#!/bin/sh
# The designs' faces are not installed. The program says which are missing on stderr and once in
# its window, in words a face here can draw: in Chinese when any Chinese face is left, else in
# plain letters, not boxes; it draws with the faces it has and goes on. With no font at all it
# says so and opens no window.
#   no_fonts.sh DRIVE WORK
set -u
drive=$1
work=$2
rm -rf "$work"
dejavu=/usr/share/fonts/truetype/dejavu
uming=/usr/share/fonts/truetype/arphic
[ -f "$dejavu/DejaVuSans.ttf" ] || { echo "skipped: no DejaVu Sans"; exit 77; }
failed=0
# case | font folders | the family left out | exit status | the notice's title | its text | on
# stderr (grep -E)
while IFS='|' read -r name folders reject want title text err; do
    w="$work/$name"
    mkdir -p "$w/settings" "$w/cache" "$w/none"
    if [ "$name" = other_chinese_face ] && [ ! -d "$uming" ]; then
        echo "$name: skipped (no AR PL UMing)"
        continue
    fi
    {
        printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>'
        for f in $folders; do printf '<dir>%s</dir>' "$(eval "echo $f")"; done
        [ -n "$reject" ] && printf '<selectfont><rejectfont><pattern><patelt name="family"><string>%s</string></patelt></pattern></rejectfont></selectfont>' "$reject"
        printf '<cachedir>%s</cachedir></fontconfig>\n' "$w/cache"
    } > "$w/fonts.conf"
    status=0
    printf 'get Label37.Caption\n' |
        FONTCONFIG_FILE="$w/fonts.conf" timeout 60 "$drive" --settings "$w/settings" > "$w/out" 2> "$w/err" ||
        status=$?
    why=""
    [ "$status" -eq "$want" ] || why="exit status $status"
    if [ "$want" -eq 0 ]; then
        grep -q '^Label37.Caption=' "$w/out" || why="$why; the program did not go on"
        [ "$(grep -c '^message ' "$w/out")" -eq 1 ] && grep -qxF "message $title|$text" "$w/out" || why="$why; not the notice"
    elif [ -s "$w/out" ]; then
        why="$why; it printed something"
    fi
    grep -qE "$err" "$w/err" || why="$why; standard error does not say it"
    if [ -n "$why" ]; then
        echo "$name: $why" >&2
        cat "$w/out" "$w/err" >&2
        failed=1
    fi
done << 'CASES'
dejavu_only|$dejavu||0|Kestrane|Fonts not installed:\r\nAR PL UMing CN\r\nNo font here shows Chinese: install fonts-arphic-uming.|the font "AR PL UMing CN" \(for 宋体\) is not installed; "DejaVu [^"]*" is used instead
other_chinese_face|$dejavu $uming|AR PL UMing CN|0|提示|找不到界面所用的字体:\r\nAR PL UMing CN (宋体)\r\n已改用本机其他字体,显示效果可能不同。|the font "AR PL UMing CN" \(for 宋体\) is not installed; "[^"]*" is used instead
no_font|$w/none||1|||no font is installed, so the window would show no text
CASES
exit $failed
