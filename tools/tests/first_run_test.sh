#!/usr/bin/env bash
# The README's first command as a newcomer runs it: a fresh copy of the sources, a clean
# environment without an X display, a Wine prefix that does not exist yet. The window must
# come up showing the scan of the directory given, a picture of it must be saved, closing
# it must end the run with exit code 0, and nothing of the run may be left: no Xvfb, no
# process of its prefix. Then, in that prefix, a program started where Wine has no display
# must say so on standard error and fail, not end quietly with 0; and a second run ended by
# Ctrl+C must close its window first (its settings are saved) and leave nothing either.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/kestrel-first-run.XXXXXX)
copy=$work/kestrel
prefix=$work/prefix
tree=$work/tree
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Every process the run started carries the prefix in its environment.
own_processes() {
  local p
  for p in /proc/[0-9]*; do
    if { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qx -e "KESTREL_WINEPREFIX=$prefix" -e "WINEPREFIX=$prefix"; then
      echo "${p#/proc/} $({ tr '\0' ' ' <"$p/cmdline"; } 2>/dev/null)"
    fi
  done
}

finish() {
  local line _
  # The prefix is this test's own: its wineserver may be told to end everything in it.
  if [ -d "$prefix" ]; then
    newcomer bash -c ". '$src/tools/wineenv.sh'; wineserver -k; timeout 20 wineserver -w" >/dev/null 2>&1 || true
  fi
  for _ in $(seq 50); do
    [ -z "$(own_processes)" ] && break
    own_processes | while read -r line; do kill -9 "${line%% *}" 2>/dev/null || true; done
    sleep 0.2
  done
  rm -rf "$work"
}
trap finish EXIT

clean_env=(env -i HOME="$HOME" PATH="$PATH" USER="${USER:-root}" TERM=dumb KESTREL_WINEPREFIX="$prefix")
newcomer() {
  "${clean_env[@]}" "$@"
}

mkdir -p "$copy" "$tree/alpha/deep" "$tree/beta"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$src" ls-files -z -co --exclude-standard |
    tar -C "$src" --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -C "$copy" -xf -
else
  tar -C "$src" --exclude=./build --exclude=./artifacts --exclude=./dist --exclude=./.git -cf - . |
    tar -C "$copy" -xf -
fi
head -c 3000 /dev/zero >"$tree/alpha/a.txt"
head -c 7000 /dev/zero >"$tree/alpha/deep/b.txt"
head -c 500 /dev/zero >"$tree/beta/c.txt"
head -c 10 /dev/zero >"$tree/top.txt"
title="Z:$(echo "$tree" | tr / '\\' | tr '[:lower:]' '[:upper:]')\\"
rows=4   # "\.", alpha, beta and the total

# The README's command with the fixture for its directory.
command=$(grep -m1 'tools/run.sh' "$copy/README.md" | sed 's/^ *//')
[ -n "$command" ] || { echo "FAILED: no run command in README.md"; exit 1; }
command="${command% *} $tree"
echo "running: $command"
log=$work/run.log
(cd "$copy" && newcomer bash -c "$command") >"$log" 2>&1 &
run_pid=$!

picture=""
for _ in $(seq 1800); do
  picture=$(sed -n 's/^run: picture of the window: //p' "$log")
  [ -n "$picture" ] && break
  kill -0 "$run_pid" 2>/dev/null || break
  sleep 0.5
done
display=$(sed -n 's/^run: there is no X display, so Kestrel runs on a private Xvfb (\(:[0-9]*\)).*/\1/p' "$log")
if [ -z "$picture" ] || [ -z "$display" ]; then
  tail -n 40 "$log"
  echo "FAILED: the run printed no private display and no picture"
  exit 1
fi

# What the window shows, read from beside it in the same Wine session; then it is closed.
if ! DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -qF "\"$title\""; then
  fail "no window titled $title on the display $display"
fi
shown=$(cd "$copy" && newcomer bash -c ". tools/wineenv.sh; DISPLAY=$display wine build/win/window_probe.exe /scan /wait:30 /close" 2>&1 | tr -d '\r') ||
  fail "the probe ended with $?: $shown"
grep -qxF "title: $title" <<<"$shown" || fail "title: $shown"
grep -qx "rows: $rows" <<<"$shown" || fail "rows: $shown"
grep -q '^status: ﾄﾞﾗｲﾌﾞ：Z  ｸﾗｽﾀｻｲｽﾞ：' <<<"$shown" || fail "status: $shown"

run_status=0
for _ in $(seq 120); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.5; done
if kill -0 "$run_pid" 2>/dev/null; then
  fail "the run goes on after its window was closed"
else
  wait "$run_pid" || run_status=$?
  [ "$run_status" -eq 0 ] || fail "the run ended with exit code $run_status"
fi
left=$(own_processes)
[ -z "$left" ] || fail "left running after the run: $left"

# The picture: the window's BMP with the total row's red bar, a long run of pure red.
python3 - "$picture" <<'PY' || fail "the picture $picture shows no listed scan"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:2] == b"BM"
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
assert bits == 24 and width > 300 and height > 200, (width, height, bits)
stride = (width * 3 + 3) & ~3
longest = 0
for y in range(abs(height)):
    row = data[offset + y * stride: offset + y * stride + width * 3]
    run = 0
    for x in range(width):
        run = run + 1 if row[3 * x: 3 * x + 3] == b"\x00\x00\xff" else 0
        longest = max(longest, run)
sys.exit(0 if longest >= 40 else 1)
PY
# The scan is kept in the application data of the run's own prefix, and nowhere else.
kept=$(grep -l -F "$(echo "$tree" | tr / '\\')" "$prefix"/drive_c/users/*/AppData/Roaming/Kestrel/scans/*.csv 2>/dev/null || true)
[ -n "$kept" ] || fail "no kept scan of the tree in the prefix's application data"
for other in "$HOME/.kestrel-wine"/drive_c/users/*/AppData/Roaming/Kestrel/scans/*.csv; do
  [ -f "$other" ] || continue
  if grep -q -F "$(echo "$tree" | tr / '\\')" "$other"; then fail "the tree's scan was kept outside its prefix: $other"; fi
done

# When something failed, the run's picture is kept beside the sources, to be looked at.
if [ "$failures" -ne 0 ] && [ -f "$picture" ]; then
  mkdir -p "$src/artifacts" && cp "$picture" "$src/artifacts/first-run-failed.bmp" || true
fi

# A Wine session started without a display can open no window: the program must say so.
err=$work/no-display.err
code=0
(cd "$copy" && newcomer bash -c '. tools/wineenv.sh; wine build/win/kestrel.exe') >/dev/null 2>"$err" || code=$?
[ "$code" -ne 0 ] || fail "without a display the program ended with exit code 0"
grep -q '^kestrel: creating the main window failed (error [0-9]*)' "$err" || fail "nothing said on standard error: $(cat "$err")"
newcomer bash -c ". '$copy/tools/wineenv.sh'; timeout 30 wineserver -w" || true

# Ctrl+C on the terminal reaches the run's whole process group: the run must still close
# the window as its close box would (a scan still running is stopped first, since the
# window refuses to close while it scans), so the settings are written again, and leave
# nothing. Once after the scan is listed, once while a scan of many directories runs.
mkdir -p "$work/wide"
(cd "$work/wide" && mkdir -p d{1..40}/e{1..1000})
wide_title="Z:$(echo "$work/wide" | tr / '\\' | tr '[:lower:]' '[:upper:]')\\"
interrupted_logs=()
interrupt_run() {   # directory, then "listed" or "scanning"
  local dir=$1 when=$2 log2=$work/interrupted-$2.log _ display ready=""
  interrupted_logs+=("$log2")
  newcomer bash -c ". '$copy/tools/wineenv.sh'; wine reg delete 'HKCU\\Software\\Quillon\\Kestrel' /f; timeout 30 wineserver -w" >/dev/null 2>&1 || true
  if grep -qF '[Software\\Quillon\\Kestrel]' "$prefix/user.reg"; then
    fail "$when: the settings key could not be removed before the Ctrl+C run"
  fi
  (cd "$copy" && exec setsid "${clean_env[@]}" bash -c "${command% *} $dir") >"$log2" 2>&1 &
  run_pid=$!
  for _ in $(seq 600); do
    if [ "$when" = listed ]; then
      grep -q '^run: picture of the window: ' "$log2" && { ready=yes; break; }
    else
      display=$(sed -n 's/^run: there is no X display, so Kestrel runs on a private Xvfb (\(:[0-9]*\)).*/\1/p' "$log2")
      if [ -n "$display" ] && DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -qF "\"$wide_title\""; then
        ready=yes
        break
      fi
    fi
    kill -0 "$run_pid" 2>/dev/null || break
    sleep 0.2
  done
  [ -n "$ready" ] || fail "$when: the run never got there: $(tail -n 20 "$log2")"
  kill -INT -- "-$run_pid" 2>/dev/null || true
  if [ "$when" = scanning ] && grep -q '^run: picture of the window: ' "$log2"; then
    echo "note: the scan of $dir was over before Ctrl+C came"
  fi
  for _ in $(seq 120); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.5; done
  if kill -0 "$run_pid" 2>/dev/null; then
    fail "$when: the run goes on after Ctrl+C"
  else
    run_status=0
    wait "$run_pid" || run_status=$?
    [ "$run_status" -eq 130 ] || fail "$when: after Ctrl+C the run ended with exit code $run_status"
  fi
  if grep -q 'exit code' "$log2"; then fail "$when: after Ctrl+C: $(grep 'exit code' "$log2")"; fi
  grep -qF '[Software\\Quillon\\Kestrel]' "$prefix/user.reg" || fail "$when: after Ctrl+C the settings were not saved"
  left=$(own_processes)
  [ -z "$left" ] || fail "$when: left running after Ctrl+C: $left"
}
interrupt_run "$tree" listed
interrupt_run "$work/wide" scanning

if [ "$failures" -ne 0 ]; then
  for f in "${interrupted_logs[@]}"; do
    echo "--- the output of $(basename "$f" .log)"
    grep -v '^\[' "$f" | tail -n 20 || true
  done
  echo "--- the run's output"
  grep -v '^\[' "$log" | tail -n 40
  exit 1
fi
echo "first run: the window showed the scan, closed cleanly (by its close box and by Ctrl+C) and left nothing running"
