#!/usr/bin/env bash
# Builds and runs every test: the native suite (with sanitizers) and the Windows suite under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# A Windows test spends much of its time waiting on its own wineserver and X display,
# so twice as many run at once as there are cores (measured on 2 cores).
wine_jobs=${KESTREL_WINE_JOBS:-$((2 * jobs))}
build=${KESTREL_BUILD:-$root/build}
. "$root/tools/wineenv.sh"
. "$root/tools/xdisplay.sh"

cmake -S "$root" -B "$build/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTREL_SANITIZE=ON >/dev/null
cmake --build "$build/native" -j "$jobs"
cmake --build "$build/native" -j "$jobs" --target benchmarks
cmake -S "$root" -B "$build/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build/win" -j "$jobs"
cmake --build "$build/win" -j "$jobs" --target benchmarks

start_display
status=0
echo "== native tests"
(cd "$build/native" && ctest --output-on-failure -j "$jobs") || status=1
echo "== Windows tests under Wine"
(cd "$build/win" && ctest --output-on-failure -j "$wine_jobs") || status=1
if [ "$status" -eq 0 ]; then echo "all test suites passed"; else echo "some tests FAILED"; fi
exit "$status"
