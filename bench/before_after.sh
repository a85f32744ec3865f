#!/usr/bin/env bash
# Both scan benchmarks of an earlier commit beside those of the working tree, run
# alternately (before, after, after, before, ...) on the same generated tree, so
# both see the same cache state and the same load on the machine. KESTREL_BENCHES
# chooses others: fill_bench runs on the wide level of tools/bench.sh.
# usage: bash bench/before_after.sh <commit> [pairs]   (the trees of tools/bench.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:?usage: before_after.sh <commit> [pairs]}
pairs=${2:-2}
build=${KESTREL_BUILD:-$root/build}/before-after
tree=${KESTREL_BENCH_TREE:-/tmp/kestrel-bench-tree}
wide=${KESTREL_BENCH_WIDE:-/tmp/kestrel-bench-wide}
benches=${KESTREL_BENCHES:-scan_bench window_bench}
[ -f "$tree/.complete-v2" ] || { echo "no tree at $tree: run tools/bench.sh once" >&2; exit 2; }
. "$root/tools/wineenv.sh"
. "$root/tools/xdisplay.sh"
start_display

# The earlier engine with today's benchmark programs, so only the engine differs.
rm -rf "$build/src"
mkdir -p "$build/src"
git -C "$root" archive "$commit" | tar -x -C "$build/src"
cp "$root"/bench/*.h "$root"/bench/*.cpp "$root"/bench/*.cmake "$root"/bench/CMakeLists.txt "$build/src/bench/"
for side in before after; do
  src=$root
  [ $side = before ] && src=$build/src
  cmake -S "$src" -B "$build/$side" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
  # shellcheck disable=SC2086
  cmake --build "$build/$side" --target $benches >/dev/null
done

wintree="Z:$(echo "$tree" | tr / '\\')"
widewin="Z:$(echo "$wide" | tr / '\\')"
run() {
  echo "== $1 ($2): $3"
  if [ "$3" = fill_bench ]; then
    KESTREL_BENCH_ROUNDS=${KESTREL_BENCH_WIDE_ROUNDS:-3} KESTREL_SHARED_PREFIX=1 \
      "$root/tools/wine-run.sh" "$build/$1/bench/$3.exe" "$widewin\\" | tr -d '\r'
  else
    KESTREL_SHARED_PREFIX=1 "$root/tools/wine-run.sh" "$build/$1/bench/$3.exe" "$wintree\\" | tr -d '\r'
  fi
}
for i in $(seq "$pairs"); do
  for bench in $benches; do
    if [ $((i % 2)) = 1 ]; then
      run before "$commit" $bench; run after "working tree" $bench
    else
      run after "working tree" $bench; run before "$commit" $bench
    fi
  done
done
