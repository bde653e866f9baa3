#!/bin/sh
# Kills the program at random moments while it computes and saves record after record, by
# SIGKILL, SIGTERM, SIGHUP and SIGINT in turn: every file left behind must hold one whole record,
# each of its 14 pay-record figures from the same compute. Prints how many were torn.
#   torn_records.sh DRIVE WORK [KILLS]
set -u
drive=$1
work=$2
kills=${3:-100}
rm -rf "$work"
mkdir -p "$work"
ini="$work/settings/Ravelo/settings.ini"
# Record N has every figure N, so a file mixing two computes shows at once.
awk 'BEGIN {
    for (n = 2001; n <= 4000; n++) {
        for (i = 0; i <= 9; i++) printf "TextPerMes(%d)=%d\n", i, n
        printf "TextPerJia(4)=%d\nTextFinall(1)=%d\nTextFinall(2)=%d\nTextFinall(5)=%d\ncompute\n", n, n, n, n
    }
}' > "$work/script"
torn=0
checked=0
round=0
while [ "$round" -lt "$kills" ]; do
    round=$((round + 1))
    case $((round % 4)) in
        0) sig=KILL ;;
        1) sig=TERM ;;
        2) sig=HUP ;;
        *) sig=INT ;;
    esac
    rm -rf "$work/settings"
    mkdir -p "$work/settings/Ravelo"
    # A shell starts a background job with SIGINT ignored; the program must get it as a user sends it.
    env --default-signal=INT "$drive" --settings "$work/settings" < "$work/script" > /dev/null 2>> "$work/err" &
    pid=$!
    i=0
    while [ ! -s "$ini" ] && [ "$i" -lt 200 ]; do
        sleep 0.01
        i=$((i + 1))
    done
    # Somewhere within the next few computes.
    sleep "0.$(awk -v s="$round" 'BEGIN { srand(s); printf "%03d", int(rand() * 150) }')"
    kill -"$sig" "$pid" 2> /dev/null
    i=0
    while kill -0 "$pid" 2> /dev/null; do
        i=$((i + 1))
        if [ "$i" -gt 500 ]; then
            echo "round $round: SIG$sig did not end the program in 5 s" >&2
            kill -KILL "$pid"
            exit 1
        fi
        sleep 0.01
    done
    wait "$pid" 2> /dev/null
    [ -f "$ini" ] || continue
    checked=$((checked + 1))
    if ! awk -F= '
        /^\[/ { group = $0; next }
        group == "[GongZi]" && $1 != "CheckJi" { values[$2] = 1; keys++ }
        END {
            n = 0
            for (v in values) n++
            exit !(keys == 14 && n == 1)
        }' "$ini"; then
        torn=$((torn + 1))
        cp "$ini" "$work/torn.$round.ini"
    fi
done
echo "$kills kills (SIGKILL, SIGTERM, SIGHUP, SIGINT), $checked files checked, $torn torn"
[ "$torn" -eq 0 ] && [ "$checked" -gt 0 ]
