# Shared by the screen-reader tests: a session bus and an accessibility bus of the test's own, so
# nothing of the desktop running the tests is touched. Source it after tests/tools/x_session.sh.

# a11y_session_enter WORK SCRIPT ARGS...: runs the test again, once, under a session bus of its
# own; what that bus starts (the bus launcher, dconf) keeps its settings in memory and its files
# in WORK. The test's own folders in WORK are made before this.
a11y_session_enter() {
  local work=$1
  shift
  [[ -n ${KESTRANE_A11Y_SESSION:-} ]] && return 0
  command -v dbus-run-session >/dev/null || { echo "skipped: no dbus-run-session"; exit 77; }
  mkdir -p "$work/config" "$work/run" "$work/cache"
  chmod 700 "$work/run"
  KESTRANE_A11Y_SESSION=1 GSETTINGS_BACKEND=memory HOME=$work XDG_CONFIG_HOME=$work/config \
    XDG_RUNTIME_DIR=$work/run XDG_CACHE_HOME=$work/cache exec dbus-run-session -- bash "$@"
}

# a11y_status true|false: the desktop's accessibility switch, as a screen reader turns it.
a11y_status() {
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<$1>" >/dev/null
}

# a11y_bus_start WORK true|false: the accessibility bus launcher (skips without at-spi2-core),
# and the switch set once the bus answers.
a11y_bus_start() {
  local launcher="" l
  for l in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [[ -x $l ]] && launcher=$l && break
  done
  [[ -n $launcher ]] || { echo "skipped: no at-spi-bus-launcher (at-spi2-core)"; exit 77; }
  "$launcher" --launch-immediately >"$1/launcher.log" 2>&1 &
  x_session_track $!
  for _ in $(seq 50); do a11y_status "$2" 2>/dev/null && break; sleep 0.1; done
  a11y_status "$2"
}
