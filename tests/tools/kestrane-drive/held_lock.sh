#!/bin/sh
# Another program holds the settings lock: a compute waits for it once, not once a key, then
# tells the user the record was not saved, leaves the file as it was and goes on.
#   held_lock.sh DRIVE WORK
set -u
drive=$1
work=$2
rm -rf "$work"
mkdir -p "$work/settings/Ravelo"
ini="$work/settings/Ravelo/settings.ini"
printf '[GongZi]\nShouRu=7000\n' > "$ini"
cp "$ini" "$work/before.ini"
# This shell holds the lock for the program's whole run.
exec 9> "$ini.lock"
flock 9
start=$(date +%s)
status=0
printf 'TextPerMes(0)=4500\ncompute\nget TextFinall(6).Text\n' | "$drive" --settings "$work/settings" > "$work/out" 2> "$work/err" || status=$?
took=$(($(date +%s) - start))
exec 9>&-
failed=0
notices=$(grep -c '^message 错误提示|设置无法保存' "$work/out")
if [ "$status" -ne 0 ] || [ "$notices" -ne 1 ] || ! grep -q '^TextFinall(6).Text=3343.5$' "$work/out"; then
    echo "status $status, $notices notices; printed:" >&2
    cat "$work/out" "$work/err" >&2
    failed=1
fi
# One wait of 5 s for the lock; a wait for each of the 16 writes would take 80 s.
if [ "$took" -gt 15 ]; then echo "the compute took $took s behind the held lock" >&2; failed=1; fi
if ! cmp -s "$ini" "$work/before.ini"; then echo "the settings file was written" >&2; failed=1; fi
echo "a compute behind a held lock took $took s"
exit $failed
