#!/usr/bin/env bash
# A long monkey hunt outside the test command: N random events (default 1,000,000) through
# kestrane-drive as the test build makes it (AddressSanitizer and UndefinedBehaviorSanitizer on),
# on seeds never used before (from the clock, unless KESTRANE_MONKEY_SEED gives the first), in
# runs of KESTRANE_MONKEY_RUN events (default 50,000), one a core. A failure names its seed and
# event; `kestrane-drive --monkey N --seed S --trace` replays it. Logs go to build-test/monkey/.
# usage: bash scripts/monkey.sh [N]   (after bash scripts/test.sh has configured build-test)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KESTRANE_TEST_BUILD:-$top/build-test}
events=${1:-1000000}
per_run=${KESTRANE_MONKEY_RUN:-50000}
first=${KESTRANE_MONKEY_SEED:-$(date +%s)}
jobs=${KESTRANE_MONKEY_JOBS:-$(nproc)}
[[ $events =~ ^[1-9][0-9]*$ && $per_run =~ ^[1-9][0-9]*$ ]] || { echo "usage: monkey.sh [EVENTS]" >&2; exit 2; }
[[ -f $build/build.ninja ]] || { echo "no test build in $build: run bash scripts/test.sh first" >&2; exit 2; }
cmake --build "$build" --target kestrane-drive >/dev/null
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
logs=$build/monkey
mkdir -p "$logs"

# run SEED EVENTS: one run; prints one line, and the end of its log when it failed.
run() {
  local seed=$1 count=$2 start status=0
  start=$(date +%s)
  "$build/bin/kestrane-drive" --monkey "$count" --seed "$seed" >"$logs/$seed.log" 2>&1 || status=$?
  if [[ $status -eq 0 ]]; then
    echo "seed $seed: $count events, clean ($(( $(date +%s) - start )) s)"
  else
    tail -n 30 "$logs/$seed.log"
    echo "seed $seed: $count events, FAILED with status $status (log $logs/$seed.log)"
  fi
}
export -f run
export build logs

started=$(date +%s)
runs=$(( (events + per_run - 1) / per_run ))
echo "kestrane-drive --monkey: $events events in $runs runs, seeds $first to $(( first + runs - 1 )), $jobs at a time"
for (( i = 0; i < runs; i++ )); do
  left=$(( events - i * per_run ))
  echo "$(( first + i )) $(( left < per_run ? left : per_run ))"
done | xargs -P "$jobs" -L 1 bash -c 'run "$0" "$1"' | tee "$logs/summary.txt"
failed=$(grep -c 'FAILED' "$logs/summary.txt" || true)
echo "$events events, $runs runs, $failed failed, $(( $(date +%s) - started )) s"
[[ $failed -eq 0 ]]
