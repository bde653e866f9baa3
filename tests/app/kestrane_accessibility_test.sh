#!/usr/bin/env bash
# The program on a real accessibility bus, read and driven as assistive technology does: its own
# session bus (dbus-run-session), the accessibility bus and its registry (at-spi2-core), and a
# client through pyatspi (kestrane_accessibility_client.py) that finds the window, names the
# fields, types through the editable text, clicks through actions, follows the focus and opens
# and closes the About dialog. Before that, with the desktop's accessibility off, the program
# must neither load the ATK bridge nor appear on the bus, and must come onto it when the desktop
# turns accessibility on while it runs. The program runs under the sanitizers: it must end
# cleanly.
# Skips (77) where the tools are missing or no X server can be started.
# usage: kestrane_accessibility_test.sh KESTRANE KESTRANE_CALC KESTRANE_DRIVE WORKDIR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=../tools/x_session.sh
source "$top/tests/tools/x_session.sh"
# shellcheck source=a11y_session.sh
source "$top/tests/app/a11y_session.sh"
kestrane=$1
calc=$2
drive=$3
work=$4
python=/usr/bin/python3
[[ -x $python ]] && "$python" -c 'import pyatspi' 2>/dev/null || { echo "skipped: no python3-pyatspi"; exit 77; }
[[ -n ${KESTRANE_A11Y_SESSION:-} ]] || rm -rf "$work"
a11y_session_enter "$work" "$0" "$@"
x_session_require Xvfb openbox xdotool gdbus
x_session_start "$work" 1280x1024
export KESTRANE_SCALE=1 SDL_VIDEODRIVER=x11
unset NO_AT_BRIDGE GNOME_ACCESSIBILITY

a11y_bus_start "$work" false

# Accessibility off: no bridge in the process, nothing on the bus.
x_session_launch "$work/off.log" "$kestrane"
x_session_window "Kestrane v5.0.0914" "$pid" >/dev/null
if grep -q libatk-bridge "/proc/$pid/maps"; then echo "the ATK bridge was loaded with accessibility off"; exit 1; fi
apps=$("$python" -c 'import pyatspi; print([a.name for a in pyatspi.Registry.getDesktop(0) if a is not None])')
[[ $apps != *kestrane* ]] || { echo "on the accessibility bus with accessibility off: $apps"; exit 1; }
# Turned on while it runs (a screen reader starting): the program comes onto the bus.
PYTHONPATH=$top/tests/app "$python" "$top/tests/app/kestrane_accessibility_late.py" kestrane "Kestrane v5.0.0914"
kill "$pid"
wait "$pid" 2>/dev/null || true

# Accessibility on from the start. The client listens before the program starts.
"$python" "$top/tests/app/kestrane_accessibility_client.py" "$calc" "$work/tree.txt" &
client=$!
x_session_track "$client"
x_session_launch "$work/kestrane.log" "$kestrane"
if ! wait "$client"; then
  echo "the accessibility client failed"
  exit 1
fi
for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
if kill -0 "$pid" 2>/dev/null; then echo "the exit button did not end the program"; exit 1; fi
if ! wait "$pid"; then
  echo "the program did not end cleanly:"
  cat "$work/kestrane.log"
  exit 1
fi

# The tree stays sound while the monkey opens and closes windows under a client reading it: no
# object outlives its control (the sanitizers would end the run), and the run finds no fault.
"$drive" --accessibility --monkey 3000 --seed 11 >"$work/monkey.log" 2>&1 &
monkey=$!
x_session_track "$monkey"
"$python" "$top/tests/app/kestrane_accessibility_walk.py" kestrane-drive
if ! wait "$monkey"; then
  echo "the monkey run under the accessibility client failed:"
  tail -20 "$work/monkey.log"
  exit 1
fi
echo "ok"
