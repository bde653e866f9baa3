#!/bin/sh
# The settings store under faults, through the program: for each case the file (or what stands in
# its place) is as the case wants it afterwards, the user is told at start and at the compute as
# the case says, and the program goes on to show its figures. Nothing may hang.
#   store_faults.sh DRIVE WORK
set -u
drive=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failed=0
good='[GongZi]\nShouRu=7000\n'
# name @ how the settings folder $d is prepared @ what the start says (grep -E; empty: nothing) @
# what the compute says (empty: nothing) | $d/settings.ini afterwards: same (as prepared), saved
# (holds the compute's record), kept (the record and the readable figures), or a shell test
while IFS='@' read -r name setup at_start at_compute after; do
    [ -z "$name" ] && continue
    w="$work/$name"
    d="$w/settings/Ravelo"
    mkdir -p "$d"
    # Cases that need another user's files are left out where files cannot be given away.
    if ! eval "$setup" 2> /dev/null; then
        echo "$name: skipped (needs root)"
        continue
    fi
    [ -f "$d/settings.ini" ] && cp "$d/settings.ini" "$w/before.ini"
    status=0
    printf 'TextPerMes(1)=1\ncompute\nget TextPerMes(0).Text\nget TextFinall(6).Text\n' |
        timeout 30 "$drive" --settings "$w/settings" > "$w/out" 2> "$w/err" || status=$?
    why=""
    [ "$status" -eq 0 ] || why="exit status $status"
    grep -q '^TextFinall(6).Text=[0-9]' "$w/out" || why="$why; the program did not go on"
    first=$(head -n 1 "$w/out")
    if [ -n "$at_start" ]; then
        printf "%s\n" "$first" | grep -qE "^message 错误提示\|$at_start" || why="$why; no notice at start"
    elif printf "%s\n" "$first" | grep -q '^message'; then
        why="$why; a notice at start"
    fi
    compute_notice=$(sed -n '2,$p' "$w/out" | grep '^message' || true)
    if [ -n "$at_compute" ]; then
        printf "%s\n" "$compute_notice" | grep -qE "$at_compute" || why="$why; no notice at the compute"
    elif [ -n "$compute_notice" ]; then
        why="$why; a notice at the compute"
    fi
    case $after in
        same) cmp -s "$d/settings.ini" "$w/before.ini" || why="$why; the file changed" ;;
        saved) grep -q '^NianDu=1$' "$d/settings.ini" || why="$why; the record was not saved" ;;
        kept)
            { grep -q '^NianDu=1$' "$d/settings.ini" && grep -q '^ShouRu=7000$' "$d/settings.ini" &&
                cmp -s "$d"/settings.ini.corrupt-* "$w/before.ini"; } || why="$why; not set aside with what reads kept"
            ;;
        *) eval "$after" || why="$why; afterwards: $after" ;;
    esac
    if [ -n "$why" ]; then
        echo "$name:$why" >&2
        cat "$w/out" "$w/err" >&2
        failed=1
    fi
done <<'CASES'
fifo_file@mkfifo "$d/settings.ini"@设置文件无法读取@设置无法保存@[ -p "$d/settings.ini" ]
fifo_lock@printf "$good" > "$d/settings.ini"; mkfifo "$d/settings.ini.lock"@@设置无法保存@same
fifo_copy_lock@printf "$good" > "$d/settings.ini"; mkfifo "$w/settings/Kestrane.lock"@@@saved
fifo_copy_socket@printf "$good" > "$d/settings.ini"; mkfifo "$w/settings/Kestrane.socket"@@@saved
device_file@ln -s /dev/zero "$d/settings.ini"@设置文件无法读取@设置无法保存@[ -L "$d/settings.ini" ]
line_without_equals@printf '[GongZi]\nShouRu=7000\njust a note\n' > "$d/settings.ini"@设置文件已损坏@@kept
byte_order_mark@printf '\357\273\277[GongZi]\nShouRu=7000\n' > "$d/settings.ini"@设置文件已损坏@@kept
zero_byte@printf '[GongZi]\nShouRu=7000\nNianDu=5\000\n' > "$d/settings.ini"@设置文件已损坏@@kept
bad_group_header@printf '[ZhenCe\nShuiShou=9\n[GongZi]\nShouRu=7000\n' > "$d/settings.ini"@设置文件已损坏@@kept
huge_file@{ printf "$good#"; head -c 1100000 /dev/zero | tr '\0' x; echo; } > "$d/settings.ini"@设置文件已损坏.*其中没有能读出的设置@@[ ! -e "$d/settings.ini" ] || ! grep -q ShouRu=7000 "$d/settings.ini"; [ $(cat "$d"/settings.ini.corrupt-* | wc -c) -gt 1100000 ]
link_to_no_settings_file@printf 'export A=1\n' > "$w/profile"; cp "$w/profile" "$w/profile.before"; ln -s "$w/profile" "$d/settings.ini"@设置文件链接到的不是设置文件@设置无法保存@[ -L "$d/settings.ini" ] && cmp -s "$w/profile" "$w/profile.before" && ! ls "$w"/profile.corrupt-* 2>/dev/null
link_to_settings_file@printf "$good" > "$w/mine.ini"; chmod 644 "$w/mine.ini"; ln -s "$w/mine.ini" "$d/settings.ini"@@@[ -L "$d/settings.ini" ] && grep -q '^NianDu=1$' "$w/mine.ini" && [ "$(stat -c %a "$w/mine.ini")" = 644 ]
link_to_desktop_entry@printf '[Desktop Entry]\nType=Application\nName=Ed\n' > "$w/ed.desktop"; chmod 644 "$w/ed.desktop"; cp "$w/ed.desktop" "$w/before"; ln -s "$w/ed.desktop" "$d/settings.ini"@设置文件链接到的不是设置文件@设置无法保存@[ -L "$d/settings.ini" ] && cmp -s "$w/ed.desktop" "$w/before" && [ "$(stat -c %a "$w/ed.desktop")" = 644 ]
link_to_empty_file@: > "$w/empty"; chmod 644 "$w/empty"; ln -s "$w/empty" "$d/settings.ini"@设置文件链接到的不是设置文件@设置无法保存@[ -L "$d/settings.ini" ] && [ ! -s "$w/empty" ] && [ "$(stat -c %a "$w/empty")" = 644 ]
link_to_notes@printf '# to do\n# call the bank\n' > "$w/notes"; chmod 644 "$w/notes"; cp "$w/notes" "$w/before"; ln -s "$w/notes" "$d/settings.ini"@设置文件链接到的不是设置文件@设置无法保存@[ -L "$d/settings.ini" ] && cmp -s "$w/notes" "$w/before" && [ "$(stat -c %a "$w/notes")" = 644 ]
dangling_link@ln -s "$w/gone/settings.ini" "$d/settings.ini"@@设置无法保存@[ -L "$d/settings.ini" ] && [ ! -e "$w/gone" ]
looping_link@ln -s settings.ini "$d/settings.ini"@设置文件无法读取@设置无法保存@[ -L "$d/settings.ini" ]
folder_in_its_place@mkdir "$d/settings.ini"@设置文件无法读取@设置无法保存@[ -d "$d/settings.ini" ]
other_users_file@printf "$good" > "$d/settings.ini" && chown 54321 "$d/settings.ini"@设置文件无法读取@设置无法保存@same
other_users_folder@printf "$good" > "$d/settings.ini" && chown 54321 "$d" "$d/settings.ini"@设置文件无法读取@设置无法保存@same
value_not_utf8@printf '[GongZi]\nShouRu=\377\3767777\nJiaoTong=3\n' > "$d/settings.ini"@设置文件已损坏.*能读出的设置已保留@@grep -q '^JiaoTong=3$' "$d/settings.ini" && grep -q '^NianDu=1$' "$d/settings.ini" && cmp -s "$d"/settings.ini.corrupt-* "$w/before.ini"
CASES
exit $failed
