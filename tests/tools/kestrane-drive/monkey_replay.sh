#!/bin/sh
# A monkey run replays exactly: the same seed gives the same trace, and the trace run as a script
# makes the program do the same things (its journal lines) in the same order.
#   monkey_replay.sh DRIVE WORK
set -eu
drive=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
"$drive" --monkey 400 --seed 11 --trace > "$work/first"
"$drive" --monkey 400 --seed 11 --trace > "$work/second"
if ! cmp -s "$work/first" "$work/second"; then
    echo "the same seed gave two traces:" >&2
    diff "$work/first" "$work/second" | head -20 >&2
    exit 1
fi
if ! grep -q '^restart$' "$work/first"; then echo "the run never closed the program" >&2; exit 1; fi
"$drive" < "$work/first" > "$work/replayed"
sed -n 's/^# \(focus\|save\|beep\|close\)/\1/p' "$work/first" > "$work/journal"
if ! cmp -s "$work/journal" "$work/replayed"; then
    echo "the trace run as a script did other things:" >&2
    diff "$work/journal" "$work/replayed" | head -20 >&2
    exit 1
fi
