#!/usr/bin/env bash
# Builds and runs every test: the native suite (with sanitizers) and the Windows suite under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
. "$root/tools/wineenv.sh"
. "$root/tools/xdisplay.sh"

cmake -S "$root" -B "$root/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTREL_SANITIZE=ON >/dev/null
cmake --build "$root/build/native" -j "$jobs"
cmake -S "$root" -B "$root/build/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$root/build/win" -j "$jobs"

start_display
# Start the prefix's server and services first, detached from ctest's output pipes,
# which they would otherwise hold open after the first test ends.
wineserver -p >/dev/null 2>&1 </dev/null || true
wine cmd /c exit >/dev/null 2>&1 </dev/null || true
status=0
echo "== native tests"
(cd "$root/build/native" && ctest --output-on-failure -j "$jobs") || status=1
echo "== Windows tests under Wine"
(cd "$root/build/win" && ctest --output-on-failure -j 4) || status=1
wineserver -k >/dev/null 2>&1 || true
if [ "$status" -eq 0 ]; then echo "all test suites passed"; else echo "some tests FAILED"; fi
exit "$status"
