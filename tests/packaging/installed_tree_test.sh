#!/usr/bin/env bash
# cmake --install into an unusual prefix under DESTDIR: exactly the expected files; the desktop
# entry and the metainfo pass their validators and name the program by one id; the manual pages
# render without a warning and have the sections a reader looks for; every theme icon has its
# size, and the scalable one looks like the drawn one; the installed kestrane-calc prints the
# default month; the programs write nothing into their writable folder.
# usage: installed_tree_test.sh BUILD WORKDIR
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$1
work=$2
for tool in desktop-file-validate appstreamcli man rsvg-convert compare identify; do
  command -v "$tool" >/dev/null || { echo "skipped: missing $tool (scripts/setup.sh installs it)"; exit 77; }
done
mkdir -p "$work"
# shellcheck source=install_tree.sh
source "$top/tests/packaging/install_tree.sh"
prefix=/opt/kestrane
install_tree "$build" "$work/root" "$prefix"
tree=$work/root$prefix
id=org.kestrane.Kestrane
desktop=$tree/share/applications/$id.desktop
metainfo=$tree/share/metainfo/$id.metainfo.xml

# The installed entry itself, as the platform's validator sees it: not a hint or a warning.
validation=$(desktop-file-validate "$desktop" 2>&1) || { echo "$validation"; exit 1; }
[[ -z $validation ]] || { echo "$validation"; exit 1; }
appstreamcli validate --no-net "$metainfo"

entry() { grep -m1 "^$1=" "$desktop" | cut -d= -f2-; }
[[ $(entry Name) == Kestrane && $(entry 'Name\[zh_CN\]') == *工资计算器* && $(entry 'GenericName\[zh_CN\]') == 工资计算器 ]] ||
  { echo "the entry's names are wrong"; exit 1; }
[[ -n $(entry Comment) && -n $(entry 'Comment\[zh_CN\]') && -n $(entry Keywords) && -n $(entry 'Keywords\[zh_CN\]') ]] ||
  { echo "the entry lacks a comment or keywords in one language"; exit 1; }
[[ $(entry Version) == 1.4 && $(entry Categories) == 'Office;Finance;' && $(entry Terminal) == false &&
  $(entry X-GNOME-SingleWindow) == true ]] ||
  { echo "the entry's version, categories, Terminal or X-GNOME-SingleWindow are wrong"; exit 1; }
[[ -x $tree/bin/$(entry Exec) ]] || { echo "Exec=$(entry Exec) is not an installed program"; exit 1; }
# One id: the entry's file name, its icon and window class, the metainfo's id and launchable.
for named in "$(entry Icon)" "$(entry StartupWMClass)" \
  "$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")" \
  "$(sed -n 's:.*<launchable type="desktop-id">\(.*\)\.desktop</launchable>.*:\1:p' "$metainfo")"; do
  [[ $named == "$id" ]] || { echo "'$named' where $id was expected"; exit 1; }
done
for lang in '' ' xml:lang="zh_CN"'; do
  grep -q "<summary$lang>" "$metainfo" && grep -q "<p$lang>" "$metainfo" ||
    { echo "the metainfo lacks a summary or description${lang:+ in$lang}"; exit 1; }
done

# Manual pages: groff's and man's warnings are faults; the sections a reader looks for are there.
declare -A sections=(
  [kestrane]="NAME SYNOPSIS DESCRIPTION OPTIONS FILES EXIT.STATUS EXAMPLES"
  [kestrane-calc]="NAME SYNOPSIS DESCRIPTION OPTIONS SCRIPT.LINES FILES EXIT.STATUS EXAMPLES"
  [kestrane-settings]="NAME SYNOPSIS DESCRIPTION COMMANDS OPTIONS FILES EXIT.STATUS EXAMPLES"
)
for page in "${!sections[@]}"; do
  file=$tree/share/man/man1/$page.1.gz
  warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$file" 2>&1 >/dev/null || true)
  [[ -z $warnings ]] || { echo "$page.1: $warnings"; exit 1; }
  for section in ${sections[$page]}; do
    zcat "$file" | grep -qx "\.SH \"\?${section}\"\?" || { echo "$page.1 has no section ${section/./ }"; exit 1; }
  done
done

for size in 16 24 32 48 64 128 256; do
  got=$(identify -format '%wx%h' "$tree/share/icons/hicolor/${size}x$size/apps/$id.png")
  [[ $got == "${size}x$size" ]] || { echo "the ${size}x$size icon is $got"; exit 1; }
done
# The scalable icon is drawn by hand to match the drawing code: rendered at 256 pixels, at most
# one pixel in fifty may differ from the drawn one by more than a fifth.
rsvg-convert -w 256 -h 256 "$tree/share/icons/hicolor/scalable/apps/$id.svg" -o "$work/scalable.png"
differ=$(compare -metric AE -fuzz 20% "$work/scalable.png" "$tree/share/icons/hicolor/256x256/apps/$id.png" null: 2>&1 || true)
(( differ <= 65536 / 50 )) || { echo "the scalable icon differs from the drawn one in $differ pixels"; exit 1; }

# The programs write nothing beside themselves, even where they could (as root into /usr/bin):
# the settings, the state and the lock have folders of their own.
[[ -w $tree/bin ]] || { echo "the installed bin folder is not writable, so the check below means nothing"; exit 1; }
mkdir -p "$work/run" && chmod 700 "$work/run"
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/run
unset KESTRANE_ERROR_LOG
printf 'compute\n' | "$tree/bin/kestrane-calc" >"$work/default_month.out"
diff -u "$top/tests/tools/kestrane-calc/scripts/default_month.out" "$work/default_month.out"
"$tree/bin/kestrane" --help >/dev/null
DISPLAY=:7391 WAYLAND_DISPLAY='' "$tree/bin/kestrane" 2>/dev/null && { echo "kestrane opened a window on no display"; exit 1; }
"$tree/bin/kestrane-settings" set ZhenCe ZuiDiGongZi 1500
diff -u <(printf 'kestrane\nkestrane-calc\nkestrane-settings\n') <(ls -A "$tree/bin") ||
  { echo "the programs wrote beside themselves"; exit 1; }
echo "ok"
