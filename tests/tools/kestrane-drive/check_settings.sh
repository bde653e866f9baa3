#!/bin/sh
# The check line on settings files: one the program could have written passes, one holding a text
# no field could hold, a key the program does not keep or a file that does not parse fails and
# names it. A monkey run names its seed and event for the same failure.
#   check_settings.sh DRIVE WORK
set -u
drive=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failed=0
# the settings file (printf format) | the error expected, empty when the check passes
while IFS='|' read -r ini expected; do
    rm -rf "$work/settings"
    mkdir -p "$work/settings/Ravelo"
    printf "$ini" > "$work/settings/Ravelo/settings.ini"
    status=0
    printf 'check\n' | "$drive" --settings "$work/settings" > "$work/out" 2> "$work/err" || status=$?
    want=0
    [ -n "$expected" ] && want=2
    if [ "$status" -ne "$want" ] || [ "$(cat "$work/err")" != "$expected" ]; then
        echo "'$ini': status $status, standard error:" >&2
        cat "$work/err" >&2
        echo "expected: $expected" >&2
        failed=1
    fi
done <<'CASES'
[GongZi]\nShouRu=7000.5\nTiaoZhengB=0.25\nCheckJi=0\n[ZhenCe]\nGongJijing=\nShuiShou=1.2.3\n[XiShus]\nComShenyu=-1.5E+07\n|
\n|
[GongZi]\nShouRu=12a\n|kestrane-drive: line 1: TextPerMes(0) cannot hold the stored GongZi/ShouRu=12a: check
[GongZi]\nNianDu=1.234\n|kestrane-drive: line 1: TextPerMes(1) cannot hold the stored GongZi/NianDu=1.234: check
[GongZi]\nTiAn=\n|kestrane-drive: line 1: TextFinall(2) cannot hold the stored GongZi/TiAn=: check
[ZhenCe]\nZuiDiGongZi=\\s1200\n|kestrane-drive: line 1: TextZhenCe(5) cannot hold the stored ZhenCe/ZuiDiGongZi= 1200: check
[XiShus]\nPerYanglao=八\n|kestrane-drive: line 1: TextXiShus(0) cannot hold the stored XiShus/PerYanglao=八: check
[GongZi]\nCheckJi=2\n|kestrane-drive: line 1: the check box cannot hold GongZi/CheckJi=2: check
[GongZi]\nLaoGongZi=3000\n|kestrane-drive: line 1: the program keeps no setting GongZi/LaoGongZi=3000: check
[ZhenCe]\nShouRu=5600\n|kestrane-drive: line 1: the program keeps no setting ZhenCe/ShouRu=5600: check
[ZhenCe]\nShuiBiao=2019\nZhuanXiang=2500.5\n|
[ZhenCe]\nShuiBiao=2020\n|kestrane-drive: line 1: no tax table is called ZhenCe/ShuiBiao=2020: check
[ZhenCe]\nZhuanXiang=abc\n|kestrane-drive: line 1: TextZhuanXiang cannot hold the stored ZhenCe/ZhuanXiang=abc: check
[GongZi]\nShuiBiao=2019\n|kestrane-drive: line 1: the program keeps no setting GongZi/ShuiBiao=2019: check
CASES

# A monkey run checks the file it leaves, and names its seed and event when the check fails.
rm -rf "$work/settings"
mkdir -p "$work/settings/Ravelo"
printf '[GongZi]\nKouChu=abc\n' > "$work/settings/Ravelo/settings.ini"
status=0
"$drive" --settings "$work/settings" --monkey 1 --seed 3 > "$work/out" 2> "$work/err" || status=$?
expected='kestrane-drive: monkey seed 3, event 1 of 1: TextPerMes(9) cannot hold the stored GongZi/KouChu=abc'
if [ "$status" -ne 2 ] || [ "$(cat "$work/err")" != "$expected" ]; then
    echo "monkey run: status $status, standard error:" >&2
    cat "$work/err" >&2
    failed=1
fi
exit "$failed"
