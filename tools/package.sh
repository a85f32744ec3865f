#!/usr/bin/env bash
# Makes the download for Windows users: dist/kestrel-<version>-win32.zip with kestrel.exe,
# unlha32.dll and the user's guide, built for Release. The build refuses to pack a program
# that needs a DLL Windows does not bring.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/win
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" --target kestrel_zip
name=$(cat "$build/download-name.txt")
mkdir -p "$root/dist"
cp "$build/$name" "$root/dist/$name"
echo "package: $root/dist/$name"
python3 -m zipfile -l "$root/dist/$name"
