#!/usr/bin/env bash
# The scan and deletion benchmarks of an earlier commit beside those of the working tree,
# run alternately (before, after, after, before, ...) on the same generated trees, so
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
deletion=${KESTREL_BENCH_DELETE:-/tmp/kestrel-bench-delete}
benches=${KESTREL_BENCHES:-scan_bench window_bench delete_bench}
[ -f "$tree/.complete-v2" ] || { echo "no tree at $tree: run tools/bench.sh once" >&2; exit 2; }
case " $benches " in
  *" delete_bench "*)
    [ -f "$deletion/tree/.complete" ] || { echo "no tree at $deletion/tree: run tools/bench.sh once" >&2; exit 2; } ;;
esac
. "$root/tools/wineenv.sh"
. "$root/tools/xdisplay.sh"
start_display

configure() {
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
        >/dev/null
}

# The earlier engine with today's benchmark programs, so only the engine differs. Where
# they do not build against it (the tables they call changed), its own programs stand in.
# git archive stamps every file with the commit's time: a build kept from another commit can
# look newer than these sources and would not be rebuilt.
rm -rf "$build/src" "$build/own-bench" "$build/before"
mkdir -p "$build/src"
git -C "$root" archive "$commit" | tar -x -C "$build/src"
cp -r "$build/src/bench" "$build/own-bench"
cp "$root"/bench/*.h "$root"/bench/*.cpp "$root"/bench/*.cmake "$root"/bench/CMakeLists.txt "$build/src/bench/"
configure "$build/src" "$build/before"
# shellcheck disable=SC2086
if ! cmake --build "$build/before" --target $benches >/dev/null 2>&1; then
  echo "today's benchmark programs do not build against $commit: the before side runs its own"
  rm -rf "$build/src/bench"
  mv "$build/own-bench" "$build/src/bench"
  configure "$build/src" "$build/before"
  # shellcheck disable=SC2086
  cmake --build "$build/before" --target $benches >/dev/null
fi
rm -rf "$build/own-bench"
configure "$root" "$build/after"
# shellcheck disable=SC2086
cmake --build "$build/after" --target $benches >/dev/null

rounds=${KESTREL_BENCH_ROUNDS:-5}
wintree="Z:$(echo "$tree" | tr / '\\')\\"
widewin="Z:$(echo "$wide" | tr / '\\')\\"
deletewin="Z:$(echo "$deletion" | tr / '\\')\\"
run() {
  echo "== $1 ($2): $3, load $(cut -d' ' -f1-3 /proc/loadavg)"
  local argument=$wintree count=$rounds
  case "$3" in
    fill_bench)
      argument=$widewin
      count=${KESTREL_BENCH_WIDE_ROUNDS:-3} ;;
    delete_bench)
      # A fresh copy of the tree for each deletion the run makes.
      rm -rf "$deletion"/c[0-9]*
      for i in $(seq 1 $((6 * rounds + 4))); do
        cp -a "$deletion/tree" "$deletion/$(printf 'c%02d' "$i")"
        rm -f "$deletion/$(printf 'c%02d' "$i")/.complete"
      done
      argument=$deletewin ;;
  esac
  KESTREL_BENCH_ROUNDS=$count KESTREL_SHARED_PREFIX=1 "$root/tools/wine-run.sh" "$build/$1/bench/$3.exe" "$argument" \
    | tr -d '\r'
}
for i in $(seq "$pairs"); do
  for bench in $benches; do
    if [ $((i % 2)) = 1 ]; then
      run before "$commit" "$bench"; run after "working tree" "$bench"
    else
      run after "working tree" "$bench"; run before "$commit" "$bench"
    fi
  done
done
rm -rf "$deletion"/c[0-9]*
