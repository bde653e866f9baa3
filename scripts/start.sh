#!/usr/bin/env bash
# Builds Kestrane and opens its window. On a machine without a desktop it prints the statement
# of the default month through kestrane-calc instead, so the command still computes a month.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KESTRANE_BUILD:-$top/build}
"$top/scripts/setup.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRANE_BENCH=OFF >/dev/null
cmake --build "$build"
status=0
"$build/bin/kestrane" "$@" || status=$?
if [ "$status" -eq 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "The default month, computed without the window:"
    printf 'compute\n' | "$build/bin/kestrane-calc"
    exit 0
fi
exit "$status"
