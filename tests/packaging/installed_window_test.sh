#!/usr/bin/env bash
# The installed kestrane on a real desktop (Xvfb and openbox) tells the desktop who it is: its
# window's X11 class is the desktop entry's StartupWMClass, and the icon on the window is the
# installed 64-pixel theme icon, pixel for pixel; the run writes nothing into the program's
# writable folder. Skips (77) where no X server can be started.
# usage: installed_window_test.sh BUILD WORKDIR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$1
work=$2
mkdir -p "$work"
# shellcheck source=../tools/x_session.sh
source "$top/tests/tools/x_session.sh"
x_session_require Xvfb openbox xdotool xprop convert
# shellcheck source=install_tree.sh
source "$top/tests/packaging/install_tree.sh"
install_tree "$build" "$work/root" /usr
tree=$work/root/usr
id=org.kestrane.Kestrane
wmclass=$(sed -n 's/^StartupWMClass=//p' "$tree/share/applications/$id.desktop")

x_session_start "$work" 1024x768
mkdir -p "$work/config" "$work/run"
chmod 700 "$work/run"
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/run KESTRANE_SCALE=1 SDL_VIDEODRIVER=x11
unset SDL_VIDEO_X11_WMCLASS SDL_VIDEO_WAYLAND_WMCLASS KESTRANE_ERROR_LOG
"$tree/bin/kestrane" >"$work/kestrane.log" 2>&1 &
pid=$!
x_session_track "$pid"
wid=$(x_session_window "Kestrane v5.0.0914" "$pid")

class=$(xprop -id "$wid" WM_CLASS)
[[ $class == "WM_CLASS(STRING) = \"$wmclass\", \"$wmclass\"" ]] ||
  { echo "the window's class is $class, the entry's StartupWMClass $wmclass"; exit 1; }

# _NET_WM_ICON is width, height, then one ARGB number a pixel; both sides written as RRGGBBAA,
# the colour of a see-through pixel not counting.
xprop -id "$wid" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n' >"$work/window-icon.txt"
[[ $(head -2 "$work/window-icon.txt" | paste -sd x) == 64x64 ]] ||
  { echo "the window's icon is not 64 x 64: $(head -2 "$work/window-icon.txt" | paste -sd x)"; exit 1; }
tail -n +3 "$work/window-icon.txt" |
  awk '{ a = int($1 / 16777216) % 256; if (a == 0) print "00000000"; else printf "%06X%02X\n", $1 % 16777216, a }' >"$work/window-icon.rgba"
convert "$tree/share/icons/hicolor/64x64/apps/$id.png" -depth 8 txt:- | tail -n +2 |
  sed 's/.*#\([0-9A-F]\{8\}\).*/\1/' | awk '{ print substr($1, 7, 2) == "00" ? "00000000" : $1 }' >"$work/theme-icon.rgba"
cmp -s "$work/window-icon.rgba" "$work/theme-icon.rgba" ||
  { echo "the window's icon differs from the installed 64-pixel icon"; diff "$work/window-icon.rgba" "$work/theme-icon.rgba" | head; exit 1; }

xdotool key --clearmodifiers alt+F4
for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
if kill -0 "$pid" 2>/dev/null; then echo "Alt+F4 did not end the program"; exit 1; fi
wait "$pid"
# Its folder is writable here, as /usr/bin is to root: the run left nothing in it.
diff -u <(printf 'kestrane\nkestrane-calc\nkestrane-settings\n') <(ls -A "$tree/bin") ||
  { echo "the program wrote beside itself"; exit 1; }
echo "ok"
