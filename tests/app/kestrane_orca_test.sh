#!/usr/bin/env bash
# The program read by a screen reader: Debian's Orca, speaking through speech-dispatcher's dummy
# output module, on a session and accessibility bus of the test's own. What Orca would say is
# read from its debug log ("SPEECH OUTPUT: ..."). Orca must say the set wage's value when the
# field has the focus, echo a typed 8, say the figure of 最后到手 when the line there is read,
# and say a tab's name when the tab changes.
# Skips (77) where Orca, speech-dispatcher or an X server cannot run.
# usage: kestrane_orca_test.sh KESTRANE WORKDIR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=../tools/x_session.sh
source "$top/tests/tools/x_session.sh"
# shellcheck source=a11y_session.sh
source "$top/tests/app/a11y_session.sh"
kestrane=$1
work=$2
command -v orca >/dev/null || { echo "skipped: no orca"; exit 77; }
[[ -x /usr/lib/speech-dispatcher-modules/sd_dummy ]] || { echo "skipped: no speech-dispatcher dummy module"; exit 77; }
if [[ -z ${KESTRANE_A11Y_SESSION:-} ]]; then
  rm -rf "$work"
  mkdir -p "$work/config/speech-dispatcher" "$work/orca"
  # Speech goes to the dummy module: nothing is heard, everything is logged.
  printf 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\nAudioOutputMethod "libao"\n' \
    >"$work/config/speech-dispatcher/speechd.conf"
fi
a11y_session_enter "$work" "$0" "$@"
x_session_require Xvfb openbox xdotool gdbus
x_session_start "$work" 1280x1024
export KESTRANE_SCALE=1 SDL_VIDEODRIVER=x11
unset NO_AT_BRIDGE GNOME_ACCESSIBILITY
a11y_bus_start "$work" true

log=$work/orca.log
orca --user-prefs "$work/orca" --debug-file "$log" >"$work/orca.out" 2>&1 &
orca=$!
x_session_track "$orca"
for _ in $(seq 300); do grep -q "EVENT MANAGER: Activated\|SPEECH OUTPUT" "$log" 2>/dev/null && break; sleep 0.1; done
if ! kill -0 "$orca" 2>/dev/null || ! grep -q "SPEECH" "$log" 2>/dev/null; then
  echo "skipped: orca does not run here:"
  tail -5 "$work/orca.out"
  exit 77
fi

said() { grep -a "SPEECH OUTPUT" "$log" | sed -n "$(($1 + 1)),\$p"; }
lines() { grep -ac "SPEECH OUTPUT" "$log" || true; }
# expect WHAT SINCE PATTERN: waits until Orca has said PATTERN since line SINCE of its speech.
expect() {
  for _ in $(seq 300); do
    said "$2" | grep -q -- "$3" && return 0
    sleep 0.1
  done
  echo "Orca did not say $1 (looked for $3); it said:"
  said "$2" | tail -20
  exit 1
}

x_session_launch "$work/kestrane.log" "$kestrane"
x_session_window "Kestrane v5.0.0914" "$pid" >/dev/null
# The set wage has the focus at start: its name and its value.
expect "the set wage's name on focus" 0 "'设定工资 text"
expect "the set wage's value on focus" 0 "'5600"
n=$(lines)
xdotool key --clearmodifiers End 8
expect "the typed 8" "$n" "'8 *'"
# Does what automation does: the named object's action, or the focus given to it.
act() {
  /usr/bin/python3 -c '
import sys, pyatspi
role, name, what = getattr(pyatspi, sys.argv[1]), sys.argv[2], sys.argv[3]
app = next(a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == "kestrane")
o = pyatspi.findDescendant(app, lambda o: o.getRole() == role and o.name == name)
o.queryAction().doAction(0) if what == "action" else o.parent.queryComponent().grabFocus()' "$@"
}
# The tab switch by the arrow keys on the strip: the tab's name.
act ROLE_PAGE_TAB 工资计算 focus
n=$(lines)
xdotool key --clearmodifiers Right
expect "the policy tab's name" "$n" "'国家政策 page tab"
n=$(lines)
xdotool key --clearmodifiers Left
expect "the pay tab's name" "$n" "'工资计算 page tab"
# The take-home figure: computed (the compute button's action, which focuses the button), then
# the lines read by flat review (the desktop layout's keypad: 8 reads the line, 7 goes to the
# one above) up to 最后到手.
act ROLE_PUSH_BUTTON 计算 action
sleep 0.5
n=$(lines)
xdotool key --clearmodifiers KP_Up
for _ in $(seq 30); do
  said "$n" | grep -q "最后到手 [0-9]" && break
  xdotool key --clearmodifiers KP_Home
  sleep 0.2
done
expect "the take-home figure read on its line" "$n" "最后到手 [0-9][0-9.]* 元"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "ok"
