#!/bin/sh
# What the window saves, the next start reads whole. A field takes no more than a figure can use:
# typing past it beeps and the record round-trips; a record too long to keep (a text a script put
# in) is refused with the notice, and the policy saved before it is there at the next start.
#   long_fields.sh DRIVE WORK
set -u
drive=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failed=0
ones() { awk -v n="$1" 'BEGIN { while (n-- > 0) printf "1" }'; }
# case | what is put into TextPerMes(1) | what the field holds after a restart | the notice at the
# compute (grep -E; empty: none)
while IFS='|' read -r name line holds notice; do
    w="$work/$name"
    mkdir -p "$w"
    status=0
    {
        printf 'click ucXTab1 130 10\nTextZhenCe(3)=3500\nclick ComSave\nclick ucXTab1 30 10\n'
        eval "printf '%s\n' \"$line\""
        printf 'compute\nget TextPerMes(1).Text\nrestart\nget TextPerMes(1).Text\nget TextZhenCe(3).Text\n'
    } | timeout 60 "$drive" --settings "$w/settings" > "$w/out" 2> "$w/err" || status=$?
    want=$(eval "printf '%s' \"$holds\"")
    why=""
    [ "$status" -eq 0 ] || why="exit status $status"
    [ "$(grep '^TextPerMes(1).Text=' "$w/out" | tail -n 1)" = "TextPerMes(1).Text=$want" ] ||
        why="$why; the next start does not show what was kept"
    grep -qx 'TextZhenCe(3).Text=3500' "$w/out" || why="$why; the saved policy is lost"
    notices=$(grep '^message' "$w/out" || true)
    if [ -n "$notice" ]; then
        [ "$(printf '%s\n' "$notices" | grep -cE "$notice")" -eq 1 ] || why="$why; no notice at the compute"
    elif [ -n "$notices" ]; then
        why="$why; a notice"
    fi
    [ -z "$(ls "$w/settings/Ravelo" | grep corrupt)" ] || why="$why; the next start set the file aside"
    if [ -n "$why" ]; then
        echo "$name:$why" >&2
        cut -c1-200 "$w/out" "$w/err" | head -n 60 >&2
        failed=1
    fi
done << 'CASES'
typed past the limit|type TextPerMes(1)=$(ones 300)|0$(ones 254)|
1,200,000 digits|TextPerMes(1)=$(ones 1200000)|0|设置无法保存
CASES
exit $failed
