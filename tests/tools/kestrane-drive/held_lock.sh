#!/bin/sh
# Another program holds the settings lock for the program's whole run. A compute waits for it once,
# not once a key, then says the record was not saved; a start on a damaged file waits once, not
# once a key, runs on what could be read and says so truly. The file stays as it was, and the
# program goes on. The cases run side by side: each waits out the lock once.
#   held_lock.sh DRIVE WORK
set -u
drive=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

# name | the settings file | the script | a line the program prints | the notice (grep -E)
run_case() {
    w="$work/$1"
    ini="$w/settings/Ravelo/settings.ini"
    mkdir -p "$w/settings/Ravelo"
    printf '%b' "$2" > "$ini"
    [ "$1" = too_large ] && head -c 1100000 /dev/zero | tr '\0' x >> "$ini"
    cp "$ini" "$w/before.ini"
    start=$(date +%s)
    status=0
    # The lock is held by flock for exactly the drive's run.
    printf '%b' "$3" | flock "$ini.lock" "$drive" --settings "$w/settings" > "$w/out" 2> "$w/err" || status=$?
    took=$(($(date +%s) - start))
    why=""
    [ "$status" -eq 0 ] || why="exit status $status"
    grep -qx "$4" "$w/out" || why="$why; no $4"
    [ "$(grep -c '^message ' "$w/out")" -eq 1 ] && grep -qE "^message 错误提示\|$5" "$w/out" || why="$why; not the one notice"
    # One wait of 5 s for the lock; a wait for each of the keys would take minutes.
    [ "$took" -le 10 ] || why="$why; took $took s"
    cmp -s "$ini" "$w/before.ini" || why="$why; the settings file was written"
    if [ -n "$why" ]; then
        echo "$1: $why" >&2
        cat "$w/out" "$w/err" >&2
        return 1
    fi
    echo "$1 behind a held lock took $took s"
}

pids=""
while IFS='|' read -r name file script shows notice; do
    run_case "$name" "$file" "$script" "$shows" "$notice" &
    pids="$pids $!"
done << 'CASES'
compute|[GongZi]\nShouRu=7000\n|TextPerMes(0)=4500\ncompute\nget TextFinall(6).Text\n|TextFinall(6).Text=3343.5|设置无法保存
damaged|\357\273\277[GongZi]\nShouRu=7777\n|get TextPerMes(0).Text\n|TextPerMes(0).Text=7777|设置文件已损坏,暂时无法移开.*本次使用其中能读出的设置
too_large|[GongZi]\nShouRu=7777\n#|get TextPerMes(0).Text\n|TextPerMes(0).Text=5600|设置文件已损坏,暂时无法移开.*本次使用默认设置
CASES
failed=0
for pid in $pids; do wait "$pid" || failed=1; done
exit $failed
