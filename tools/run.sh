#!/usr/bin/env bash
# Builds kestrel.exe and starts it under Wine on a directory (a Linux path or a Windows one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/wineenv.sh"
. "$root/tools/xdisplay.sh"
cmake -S "$root" -B "$root/build/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$root/build/win" -j "$(nproc)" --target kestrel unlha32
args=()
for a in "$@"; do
  if [ -d "$a" ]; then args+=("$(winepath -w "$(cd "$a" && pwd)")"); else args+=("$a"); fi
done
start_display
exec wine "$root/build/win/kestrel.exe" "${args[@]}"
