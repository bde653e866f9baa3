#!/bin/sh
# A second start while the first copy runs on the same settings: the notice shows once, the
# second copy ends at once having loaded nothing and written nothing.
#   second_start.sh DRIVE WORK
set -eu
drive=$1
work=$2
rm -rf "$work"
mkdir -p "$work/settings/Ravelo"
ini="$work/settings/Ravelo/settings.ini"
printf '[GongZi]\nShouRu=7000\n' > "$ini"
cp "$ini" "$work/before.ini"
mkfifo "$work/first.in"
"$drive" --settings "$work/settings" < "$work/first.in" > "$work/first.out" 2> "$work/first.err" &
first=$!
# The first copy's script stays open, so it keeps running, until this test is done.
exec 3> "$work/first.in"
i=0
while [ ! -S "$work/settings/Kestrane.socket" ]; do
    i=$((i + 1))
    if [ "$i" -gt 600 ]; then echo "the first copy never started" >&2; exit 1; fi
    sleep 0.1
done
status=0
printf 'get focus\ncompute\n' | "$drive" --settings "$work/settings" > "$work/second.out" 2> "$work/second.err" || status=$?
printf 'get TextPerMes(0).Text\n' >&3
exec 3>&-
wait "$first"
expected='message 提示|软件已在运行...'
if [ "$status" -ne 0 ] || [ "$(cat "$work/second.out")" != "$expected" ] || [ -s "$work/second.err" ]; then
    echo "second copy: status $status, printed:" >&2
    cat "$work/second.out" "$work/second.err" >&2
    exit 1
fi
if ! cmp -s "$ini" "$work/before.ini"; then echo "the settings file was written" >&2; exit 1; fi
if [ "$(cat "$work/first.out")" != "TextPerMes(0).Text=7000" ]; then
    echo "first copy printed:" >&2
    cat "$work/first.out" "$work/first.err" >&2
    exit 1
fi
