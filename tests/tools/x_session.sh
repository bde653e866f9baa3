# Shared by the real-window tests: a display of the test's own under Xvfb with openbox, the
# processes it starts ended when the test ends, and a wait for a program's window. Source it.
# A test that cannot have a display skips with status 77 (ctest's SKIP_RETURN_CODE).
# Sourcing it makes the test strict (a failing command ends it, naming its line) and gives the
# program under the sanitizers the project's leak suppressions.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/lsan.supp:print_suppressions=0}

x_session_pids=()
x_session_cleanup() {
  for p in "${x_session_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap x_session_cleanup EXIT

# x_session_folders WORK [FOLDER...]: a fresh work folder holding the program's settings folder
# and a runtime folder private to the user as a desktop makes it (both exported for the
# program), and any other folders named.
x_session_folders() {
  local work=$1
  shift
  rm -rf "$work"
  mkdir -p "$work/config" "$work/run"
  for f in "$@"; do mkdir -p "$work/$f"; done
  chmod 700 "$work/run"
  export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
}

# Processes to end with the test.
x_session_track() { x_session_pids+=("$@"); }

# x_session_launch LOG COMMAND...: COMMAND in the background, its output in LOG, ended with the
# test; its process id in $pid.
x_session_launch() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 &
  pid=$!
  x_session_track "$pid"
}

# x_session_place WINDOW: the window's top-left corner on the screen, as "X Y".
x_session_place() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'; }

# x_session_require TOOL...: skips when a tool is missing.
x_session_require() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: missing $tool (scripts/setup.sh installs it)"; exit 77; }
  done
}

# x_session_start WORKDIR [WIDTHxHEIGHT]: Xvfb on a display number far from those desktops and
# other tests take first (free numbers are tried until a server stays up), then a window manager;
# exports DISPLAY. The window manager is openbox, or the command in $X_SESSION_WM ("none": no
# window manager at all); openbox reads $X_SESSION_OPENBOX_CONFIG when set. Xvfb takes the words
# of $X_SESSION_XVFB_ARGS too (-auth FILE). With $X_SESSION_XORG_CONFIG set, Xorg runs that
# configuration instead of Xvfb (root only: it skips otherwise). -noreset: the probes must not
# make the server start over when they disconnect.
x_session_start() {
  local work=$1 screen=${2:-1280x1024} display="" n up pid
  if [[ -n ${X_SESSION_XORG_CONFIG:-} ]]; then
    x_session_require Xorg
    [[ $(id -u) == 0 ]] || { echo "skipped: Xorg with a configuration of the test's own needs root"; exit 77; }
  fi
  for _ in $(seq 20); do
    n=$(( 300 + RANDOM % 600 ))
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    if [[ -n ${X_SESSION_XORG_CONFIG:-} ]]; then
      Xorg ":$n" -config "$X_SESSION_XORG_CONFIG" -logfile "$work/xorg.log" -nolisten tcp -noreset -novtswitch \
        -sharevts >"$work/xvfb.log" 2>&1 &
    else
      # shellcheck disable=SC2086
      Xvfb ":$n" -screen 0 "${screen}x24" -nolisten tcp -noreset ${X_SESSION_XVFB_ARGS:-} >"$work/xvfb.log" 2>&1 &
    fi
    pid=$!
    up=no
    for _ in $(seq 100); do
      if DISPLAY=":$n" xprop -root >/dev/null 2>&1; then up=yes; break; fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if [[ $up == yes ]]; then
      x_session_track "$pid"
      display=$n
      break
    fi
    kill "$pid" 2>/dev/null || true
  done
  [[ -n "$display" ]] || { echo "skipped: the X server did not start"; cat "$work/xvfb.log"; exit 77; }
  export DISPLAY=":$display"
  echo "display $DISPLAY"
  local wm=${X_SESSION_WM:-openbox}
  [[ $wm == none ]] && return 0
  if [[ $wm == openbox ]]; then
    openbox ${X_SESSION_OPENBOX_CONFIG:+--config-file "$X_SESSION_OPENBOX_CONFIG"} >"$work/wm.log" 2>&1 &
  else
    # shellcheck disable=SC2086
    $wm >"$work/wm.log" 2>&1 &
  fi
  x_session_track $!
  for _ in $(seq 150); do
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && return 0
    sleep 0.1
  done
  echo "$wm did not start"
  cat "$work/wm.log"
  exit 1
}

# x_session_find PATTERN: the visible window whose whole title matches the shell pattern
# (compared here, since xdotool's own search misses titles outside Latin-1).
x_session_find() {
  local w
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
    # shellcheck disable=SC2053
    [[ "$(xdotool getwindowname "$w" 2>/dev/null || true)" == $1 ]] && { echo "$w"; return 0; }
  done
  return 1
}

# x_session_window PATTERN PID: waits for the visible window so titled while process PID runs,
# makes it the active one, and prints its id; fails the test when it does not appear.
x_session_window() {
  local name=$1 pid=$2 wid=""
  for _ in $(seq 120); do
    wid=$(x_session_find "$name" || true)
    [[ -n "$wid" ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  [[ -n "$wid" ]] || { echo "no window named $name appeared" >&2; return 1; }
  # Under load the desktop may take a moment to hand the window the keyboard.
  for _ in $(seq 20); do
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
    [[ "$(xdotool getactivewindow 2>/dev/null || true)" == "$wid" ]] && break
    sleep 0.25
  done
  echo "$wid"
}
