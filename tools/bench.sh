#!/usr/bin/env bash
# Builds the benchmarks for both worlds, makes the generated tree once
# (20,000 directories, 200,000 files, sparse sizes), and prints every figure:
# the scan beside a bare walk (engine and real window), the engine on rows in
# memory, the clipboard reports, and the archiver beside gzip -6; a level of 200,000
# directories through the real window (walk, then the time until the window answers);
# and the deletion of a tree of 19,400 entries beside a loop making the same checks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTREL_BUILD:-$root/build}/bench
tree=${KESTREL_BENCH_TREE:-/tmp/kestrel-bench-tree}
. "$root/tools/wineenv.sh"

cmake -S "$root" -B "$build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/native" --target scan_bench report_bench bench_lha >/dev/null
cmake -S "$root" -B "$build/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build/win" --target scan_bench window_bench report_cli_bench fill_bench growth_bench delete_bench >/dev/null

# make_once <dir> <marker>: runs the Python script on standard input to make dir, unless
# an earlier run finished it (the script writes the marker last).
make_once() {
  if [ -f "$1/$2" ]; then cat >/dev/null; return; fi
  echo "making $1 ..."
  rm -rf "$1"
  python3 - "$1"
}

make_once "$tree" .complete-v2 <<'PY'
import os, random, sys
root = sys.argv[1]
os.makedirs(root)
random.seed(1)
dirs = [root]
depth = {root: 0}
exts = ["txt", "c", "h", "dat", "jpg", "png", "doc", "zip", "html", "readme"]
while len(dirs) < 20001:
    parent = random.choice(dirs[-200:] if random.random() < 0.7 else dirs)
    if depth[parent] >= 8:  # paths stay well inside what the A calls can open
        continue
    d = os.path.join(parent, "D%05d" % len(dirs))
    os.mkdir(d)
    depth[d] = depth[parent] + 1
    dirs.append(d)
for i in range(200000):
    d = dirs[1 + i % 20000]
    ext = random.choice(exts)
    with open(os.path.join(d, "F%06d.%s" % (i, ext)), "wb") as f:
        f.truncate(random.randrange(0, 200000))
open(os.path.join(root, ".complete-v2"), "w").close()
PY

# One level of 200,000 empty directories, for the fill of the list after a wide scan.
wide=${KESTREL_BENCH_WIDE:-/tmp/kestrel-bench-wide}
make_once "$wide" .complete <<'PY'
import os, sys
root = sys.argv[1]
os.makedirs(root)
for i in range(200000):
    os.mkdir(os.path.join(root, "W%06d" % i))
open(os.path.join(root, ".complete"), "w").close()
PY

# A tree of 40 x 44 directories of 10 empty files, and a fresh copy of it for every
# deletion the benchmark makes (each round deletes six; one warm-up per pair, one profile).
deletion=${KESTREL_BENCH_DELETE:-/tmp/kestrel-bench-delete}
make_once "$deletion/tree" .complete <<'PY'
import os, sys
root = sys.argv[1]
os.makedirs(root)
for i in range(40):
    for j in range(44):
        d = os.path.join(root, "D%02d" % i, "S%02d" % j)
        os.makedirs(d)
        for k in range(10):
            open(os.path.join(d, "F%02d.dat" % k), "wb").close()
open(os.path.join(root, ".complete"), "w").close()
PY
rm -rf "$deletion"/c[0-9]*
delete_rounds=${KESTREL_BENCH_ROUNDS:-5}
for i in $(seq 1 $((6 * delete_rounds + 4))); do
  cp -a "$deletion/tree" "$deletion/$(printf 'c%02d' "$i")"
  rm -f "$deletion/$(printf 'c%02d' "$i")/.complete"
done

# The display comes first: the prefix's services keep the one they start with.
. "$root/tools/xdisplay.sh"
start_display
wintree="Z:$(echo "$tree" | tr / '\\')\\"
echo "== Windows build under Wine"
KESTREL_SHARED_PREFIX=1 "$root/tools/wine-run.sh" "$build/win/bench/scan_bench.exe" "$wintree" | tr -d '\r'
KESTREL_SHARED_PREFIX=1 "$root/tools/wine-run.sh" "$build/win/bench/scan_bench.exe" | tr -d '\r'
echo "== the scan through the real main window, under Wine"
KESTREL_SHARED_PREFIX=1 "$root/tools/wine-run.sh" "$build/win/bench/window_bench.exe" "$wintree" | tr -d '\r'
echo "== kestrel-report /CSV beside the bare walk, under Wine"
winreport="Z:$(echo "$build/win/kestrel-report.exe" | tr / '\\')"
KESTREL_SHARED_PREFIX=1 "$root/tools/wine-run.sh" "$build/win/bench/report_cli_bench.exe" "$wintree" "$winreport" \
  | tr -d '\r'
echo "== a level of 200,000 directories through the real main window, under Wine"
widewin="Z:$(echo "$wide" | tr / '\\')\\"
KESTREL_BENCH_ROUNDS=${KESTREL_BENCH_WIDE_ROUNDS:-3} KESTREL_SHARED_PREFIX=1 \
  "$root/tools/wine-run.sh" "$build/win/bench/fill_bench.exe" "$widewin" | tr -d '\r'
echo "== what grew since the last scan, through the real main window, under Wine"
KESTREL_BENCH_ROUNDS=${KESTREL_BENCH_WIDE_ROUNDS:-3} KESTREL_SHARED_PREFIX=1 \
  "$root/tools/wine-run.sh" "$build/win/bench/growth_bench.exe" "$widewin" "$wintree" | tr -d '\r'
echo "== deleting a tree through the real main window, under Wine"
deletewin="Z:$(echo "$deletion" | tr / '\\')\\"
KESTREL_BENCH_ROUNDS=$delete_rounds KESTREL_SHARED_PREFIX=1 \
  "$root/tools/wine-run.sh" "$build/win/bench/delete_bench.exe" "$deletewin" | tr -d '\r'
rm -rf "$deletion"/c[0-9]*
echo "== native build"
"$build/native/bench/scan_bench"
echo "== clipboard reports (native)"
"$build/native/bench/report_bench"
echo "== archiver beside gzip -6 (native)"
"$build/native/unlha32/bench_lha"
