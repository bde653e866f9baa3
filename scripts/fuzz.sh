#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in a build folder of their own and runs each
# for a short while. Fails when a target finds a crash or a sanitizer report.
# The runs start from a fixed seed, so the test command tries the same inputs on every machine
# and a failure comes back with the same command; KESTRANE_FUZZ_SEED=0 picks a new seed each run
# (for a long hunt: KESTRANE_FUZZ_SEED=0 KESTRANE_FUZZ_SECONDS=600 bash scripts/fuzz.sh).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KESTRANE_FUZZ_BUILD:-$top/build-fuzz}
seconds=${KESTRANE_FUZZ_SECONDS:-20}
seed=${KESTRANE_FUZZ_SEED:-1}
targets=(fuzz_strict_reading fuzz_val_reading fuzz_calc_script fuzz_design_reading fuzz_settings_reading)

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DKESTRANE_FUZZ=ON -DKESTRANE_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Each target runs as one process, so they run one a core, side by side.
run_target() {
  local target=$1
  # New inputs go to the build folder; the seeds in the tree stay as they are.
  local corpus=$build/corpus/$target log=$build/$target.log
  mkdir -p "$corpus"
  cp "$top/tests/fuzz/corpus/$target/"* "$corpus/"
  if "$build/bin/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -seed="$seed" \
       -artifact_prefix="$build/$target-" "$corpus" >"$log" 2>&1; then
    echo "$target: $(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | tail -1)s, no failure"
  else
    tail -n 40 "$log"
    echo "$target: FAILED (log $log)" >&2
    return 1
  fi
}
export -f run_target
export top build seconds seed
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_target "$1"' _ {}
