#!/bin/sh
# Lines that cannot be carried out: each ends the run with exit status 2 and one line on
# standard error that names it, after what the lines before it printed.
#   bad_lines.sh DRIVE WORK
set -u
drive=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failed=0
# script (lines split by ;) | the error expected
while IFS='|' read -r script expected; do
    printf '%s\n' "$script" | tr ';' '\n' > "$work/script"
    status=0
    "$drive" --settings "$work/settings" < "$work/script" > "$work/out" 2> "$work/err" || status=$?
    if [ "$status" -ne 2 ] || [ "$(cat "$work/err")" != "$expected" ]; then
        echo "'$script': status $status, standard error:" >&2
        cat "$work/err" >&2
        echo "expected: $expected" >&2
        failed=1
    fi
done <<'CASES'
click NoSuch|kestrane-drive: line 1: no control named NoSuch: click NoSuch
click ucXTab1 130 10;click ComSave|kestrane-drive: line 2: the control is disabled: click ComSave
click ucXTab1 130 10;click ComExit|kestrane-drive: line 2: the control is not in view: click ComExit
click TextOld|kestrane-drive: line 1: the control is hidden: click TextOld
get ComSave|kestrane-drive: line 1: expected [Form.]Control.Property: get ComSave
get ComSave.Colour|kestrane-drive: line 1: kzbutton has no property Colour: get ComSave.Colour
key ctrl+Banana|kestrane-drive: line 1: no key named ctrl+Banana: key ctrl+Banana
get ForMsgx.cmdButton(0).Left|kestrane-drive: line 1: no window named ForMsgx: get ForMsgx.cmdButton(0).Left
TextNone(3)=5|kestrane-drive: line 1: no such field: TextNone(3)=5
CheckJi=2|kestrane-drive: line 1: value must be 0 or 1: CheckJi=2
wait soon|kestrane-drive: line 1: expected a whole number of milliseconds: wait soon
type TextPerMes(11)=5|kestrane-drive: line 1: the field cannot take the focus: type TextPerMes(11)=5
answer off;click ComHelp;restart|kestrane-drive: line 3: a window is open over the main window: restart
frobnicate|kestrane-drive: line 1: unknown command: frobnicate
key Fx|kestrane-drive: line 1: no key named Fx: key Fx
click TextPerMes(0) a b|kestrane-drive: line 1: expected NAME or NAME X Y: click TextPerMes(0) a b
move 10 x|kestrane-drive: line 1: expected X Y on the screen: move 10 x
wheel 10 up|kestrane-drive: line 1: expected X Y on the screen: wheel 10 up
drag 1 2 3|kestrane-drive: line 1: expected drag X1 Y1 X2 Y2: drag 1 2 3
taskbar ForHelp|kestrane-drive: line 1: no window named ForHelp: taskbar ForHelp
key alt+F4;click ComSave|kestrane-drive: line 2: the main window is closed: click ComSave
CASES
exit "$failed"
