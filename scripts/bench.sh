#!/usr/bin/env bash
# The desktop figures of the README, measured in one run beside their references: start-up
# beside a bare SDL window, a keystroke and the compute command from input to presented frame,
# idle processor time, resident memory, and the headless benchmarks. Builds a Release tree in
# build-bench and runs everything under an Xvfb with openbox of its own.
#   bash scripts/bench.sh [RUNS]      (RUNS start-ups of each, alternating; default 12)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-12}
build=${KESTRANE_BENCH_BUILD:-$top/build-bench}
"$top/scripts/setup.sh" test
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRANE_BENCH=ON >/dev/null
cmake --build "$build" --target kestrane kestrane-bench kestrane-probe bare-window >/dev/null
bin=$build/bin
work=$(mktemp -d)
# shellcheck source=../tests/tools/x_session.sh
source "$top/tests/tools/x_session.sh"
trap 'x_session_cleanup; rm -rf "$work"' EXIT
x_session_start "$work" 1280x1024 >/dev/null
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run KESTRANE_SCALE=1 SDL_VIDEODRIVER=x11
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
log=$work/frames.log

median() { sort -g | awk '{v[NR]=$1} END{if (NR%2) print v[(NR+1)/2]; else printf "%.2f\n", (v[NR/2]+v[NR/2+1])/2}'; }

# Start to first frame, alternating so both see the same machine.
: >"$work/bare" && : >"$work/kestrane"
for _ in $(seq "$runs"); do
  "$bin/kestrane-probe" start "$log" "$bin/bare-window" | awk '{print $2}' >>"$work/bare"
  "$bin/kestrane-probe" start "$log" "$bin/kestrane" | awk '{print $2}' >>"$work/kestrane"
done
bare=$(median <"$work/bare")
kes=$(median <"$work/kestrane")
echo "start to first frame: kestrane $kes ms, bare SDL window $bare ms, ratio $(awk -v a="$kes" -v b="$bare" 'BEGIN{printf "%.2f", a/b}') (medians of $runs)"

# The running program.
rm -f "$log"
KESTRANE_FRAME_LOG=$log "$bin/kestrane" >"$work/kestrane.log" 2>&1 &
pid=$!
x_session_track "$pid"
wid=$(x_session_window "Kestrane v5.0.0914" "$pid")
sleep 0.5
read -r x y < <(xdotool getwindowgeometry --shell "$wid" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
rss() { awk '/^VmRSS/{printf "%.1f", $2/1024}' "/proc/$pid/status"; }
rss_start=$(rss)

# A keystroke into the set wage (the focus starts there): a digit, then its removal.
: >"$work/key"
for _ in $(seq 10); do
  for k in 1 BackSpace; do "$bin/kestrane-probe" key "$log" "$wid" "$k" >>"$work/key"; done
done
echo "keystroke in TextPerMes(0) to its frame: $(awk '{print $4}' "$work/key" | median) ms in the process," \
  "$(awk '{print $2}' "$work/key" | median) ms from outside (medians of 20)"

# The compute command, each time on a changed set wage so that every result changes: the
# pointer comes to rest on the button, then clicks.
bx=$((8 + 480 + 80)) by=$((51 + 337 + 13))
: >"$work/compute"
for i in $(seq 10); do
  xdotool mousemove --sync $((x + 112)) $((y + 111)) click 1 key End
  if ((i % 2)); then xdotool key 1; else xdotool key BackSpace; fi
  xdotool mousemove --sync $((x + bx)) $((y + by))
  sleep 0.3
  "$bin/kestrane-probe" click "$log" "$wid" "$bx" "$by" >>"$work/compute"
done
echo "compute click to its frame: $(awk '{print $4}' "$work/compute" | median) ms in the process," \
  "$(awk '{print $2}' "$work/compute" | median) ms from outside (medians of 10)"

# Idle processor time over 3 s: clock ticks (10 ms each, as top counts) and the scheduler's
# own count in milliseconds.
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
cpu_ns() { awk '{print $1}' "/proc/$pid/schedstat"; }
idle() {
  sleep 1
  local a b na nb
  a=$(ticks) na=$(cpu_ns)
  sleep 3
  b=$(ticks) nb=$(cpu_ns)
  echo "$((b - a)) ticks, $(awk -v a="$na" -v b="$nb" 'BEGIN{printf "%.1f", (b-a)/1e6}') ms"
}
xdotool mousemove --sync 1270 1010
echo "idle 3 s, pointer outside: $(idle)"
# The old-wage option's box: the strip at 8,51 in the window, the box at 110,166 on it.
xdotool mousemove --sync $((x + 8 + 110)) $((y + 51 + 166))
echo "idle 3 s, pointer resting on CheckOld: $(idle)"

# Memory after a hundred computes, and after a hundred more.
computes() {
  xdotool mousemove --sync $((x + bx)) $((y + by))
  for _ in $(seq 100); do xdotool click 1; sleep 0.02; done
  sleep 0.5
}
computes
rss_100=$(rss)
computes
echo "resident memory: $rss_start MB after start, $rss_100 MB after 100 computes, $(rss) MB after 200"

"$bin/kestrane-bench" --benchmark_filter='BM_(FirstFrame|Keystroke|ComputeThroughTheWindow)' 2>/dev/null |
  awk '/^BM_/{print "headless " $1 ": " $2 " " $3}'
