#!/usr/bin/env bash
# Builds Kestrane and opens its window. On a machine without a desktop, or where the window
# cannot open, it prints the pay slip of the default month through kestrane-calc instead, so
# the command still computes a month.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KESTRANE_BUILD:-$top/build}
"$top/scripts/setup.sh" start
# Only what is installed: the tests, benchmarks and developer tools need the test kit.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRANE_INSTALLED_ONLY=ON -DKESTRANE_BENCH=OFF >/dev/null
cmake --build "$build"
status=0
"$build/bin/kestrane" "$@" || status=$?
# No desktop, or one where the window cannot open (kestrane has said why): the month as a slip.
if [ "$status" -eq 1 ]; then
    echo "The default month, computed without the window:"
    printf 'compute\n' | "$build/bin/kestrane-calc" --statement
    exit 0
fi
exit "$status"
