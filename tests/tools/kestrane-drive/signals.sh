#!/bin/sh
# SIGTERM, SIGINT and SIGHUP with the about dialog open over the window: the program ends at once
# by that signal, the dialog's loop and the window's both left, and the record the compute saved
# before stays whole.
#   signals.sh DRIVE WORK
set -u
drive=$1
work=$2
rm -rf "$work"
failed=0
for signal in TERM:15 INT:2 HUP:1; do
    sig=${signal%:*}
    w="$work/$sig"
    mkdir -p "$w/settings"
    mkfifo "$w/in"
    # A shell starts a background job with SIGINT ignored; the program must get it as a user sends it.
    env --default-signal=INT "$drive" --settings "$w/settings" < "$w/in" > "$w/out" 2> "$w/err" &
    pid=$!
    exec 3> "$w/in"
    printf 'TextPerMes(0)=4500\ncompute\nanswer off\nclick ComAbout\nwindows\n' >&3
    i=0
    until grep -q '^window ForMsgx "关于软件"' "$w/out"; do
        i=$((i + 1))
        if [ "$i" -gt 300 ]; then
            echo "SIG$sig: the about dialog never opened" >&2
            cat "$w/out" "$w/err" >&2
            kill -KILL "$pid"
            exit 1
        fi
        sleep 0.1
    done
    kill -"$sig" "$pid"
    i=0
    while kill -0 "$pid" 2> /dev/null && [ "$i" -lt 50 ]; do
        i=$((i + 1))
        sleep 0.1
    done
    if kill -0 "$pid" 2> /dev/null; then
        echo "SIG$sig did not end the program with the about dialog open" >&2
        kill -KILL "$pid"
        failed=1
    fi
    status=0
    wait "$pid" || status=$?
    exec 3>&-
    want=$((128 + ${signal#*:}))
    if [ "$status" -ne "$want" ]; then
        echo "SIG$sig: exit status $status, not $want" >&2
        cat "$w/err" >&2
        failed=1
    fi
    if ! grep -q '^ShouRu=4500$' "$w/settings/Ravelo/settings.ini" ||
        ! grep -q '^CheckJi=1$' "$w/settings/Ravelo/settings.ini"; then
        echo "SIG$sig: the saved record is not whole" >&2
        failed=1
    fi
done
exit $failed
