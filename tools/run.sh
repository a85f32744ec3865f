#!/usr/bin/env bash
# Builds kestrel.exe and starts it under Wine on a directory (a Linux path or a Windows one),
# with any of its switches (/A /E /F /I). Without an X display it runs on a private Xvfb:
# then a picture of the window is saved in artifacts/ once the scan is listed, and the Xvfb
# ends with the program (closing the window, or Ctrl+C here).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/win
. "$root/tools/wineenv.sh"
. "$root/tools/xdisplay.sh"
. "$root/tools/prefix.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" --target kestrel unlha32 window_probe

# The display before any Wine call (winepath included): a Wine session keeps the display
# it started with, and one started without any can open no window.
start_display
private=${KESTREL_XVFB_PID:+yes}
kestrel_pid=""
probe_pid=""
finish() {
  if [ -n "$probe_pid" ]; then kill "$probe_pid" 2>/dev/null || true; fi
  if [ -n "$kestrel_pid" ] && kill -0 "$kestrel_pid" 2>/dev/null; then
    # Closed as its close box would (a running scan stopped first), so that it saves its
    # settings; ended if it will not.
    timeout 15 wine "$build/window_probe.exe" /wait:5 /close >/dev/null 2>&1 || true
    kill "$kestrel_pid" 2>/dev/null || true
    wait "$kestrel_pid" 2>/dev/null || true
  fi
  if [ -n "$private" ]; then
    # The prefix's services end on their own once no program runs; they use this display.
    timeout 10 wineserver -w 2>/dev/null || true
    stop_display
  fi
}
trap finish EXIT
make_prefix

args=()
scan=""
for a in "$@"; do
  if [ -d "$a" ]; then
    args+=("$(winepath -w "$(cd "$a" && pwd)")")
    scan=/scan
  else
    args+=("$a")
    case $a in [A-Za-z]:\\*) scan=/scan ;; esac
  fi
done

if [ -z "$private" ]; then
  status=0
  wine "$build/kestrel.exe" "${args[@]}" || status=$?
  [ "$status" -eq 0 ] || echo "run: kestrel.exe ended with exit code $status" >&2
  exit "$status"
fi

picture="run-$(date +%Y%m%d-%H%M%S).bmp"
echo "run: there is no X display, so Kestrel runs on a private Xvfb ($DISPLAY) that nobody can see."
if [ -n "$scan" ]; then
  echo "run: once the scan is listed, a picture of the window is saved in $root/artifacts/."
else
  echo "run: once the window is up, a picture of it is saved in $root/artifacts/."
fi
echo "run: Kestrel ends when its window is closed; Ctrl+C here ends Kestrel and the Xvfb."
mkdir -p "$root/artifacts"
probe_out=$(mktemp)
# Kestrel and the probe run in sessions of their own, as the Xvfb does: a Ctrl+C here
# reaches this script alone, whose exit closes the window as its close box would (so the
# settings are saved) before it ends the display.
setsid wine "$build/kestrel.exe" "${args[@]}" &
kestrel_pid=$!
KESTREL_ARTIFACTS=$(winepath -w "$root/artifacts") \
  setsid wine "$build/window_probe.exe" $scan /picture:"$picture" >"$probe_out" 2>/dev/null &
probe_pid=$!

report_probe() {
  local code=0
  wait "$probe_pid" || code=$?
  probe_pid=""
  tr -d '\r' <"$probe_out" | sed 's/^/run: /'
  rm -f "$probe_out"
  case $code in
    0) echo "run: picture of the window: $root/artifacts/$picture" ;;
    2) [ -f "$root/artifacts/$picture" ] &&
         echo "run: the scan was not listed in time; picture of the window as it was: $root/artifacts/$picture" ;;
    *) echo "run: no picture of the window could be saved" >&2 ;;
  esac
}
while kill -0 "$kestrel_pid" 2>/dev/null; do
  if [ -n "$probe_pid" ] && ! kill -0 "$probe_pid" 2>/dev/null; then report_probe; fi
  sleep 0.5
done
status=0
wait "$kestrel_pid" || status=$?
kestrel_pid=""
if [ -n "$probe_pid" ]; then kill "$probe_pid" 2>/dev/null || true; wait "$probe_pid" 2>/dev/null || true; probe_pid=""; fi
if [ "$status" -ne 0 ]; then
  echo "run: kestrel.exe ended with exit code $status" >&2
fi
exit "$status"
