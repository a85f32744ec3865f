#!/usr/bin/env bash
# Runs a Windows program of the build under Wine (ctest's emulator). Each run gets a
# private copy of the project's prefix, so tests that write the registry or drive C:
# never see each other, and an X display of its own, so no other program's window
# covers the windows a test captures. KESTREL_SHARED_PREFIX=1 uses the project's prefix
# and the caller's display instead.
. "$(dirname "$0")/wineenv.sh"
if [ "${KESTREL_SHARED_PREFIX:-0}" = 1 ]; then
  exec wine "$@"
fi
base=$WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/kestrel-pfx.XXXXXX)
export WINEPREFIX
xvfb_pid=""
watch_pid=""
finish() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  if [ -n "$watch_pid" ]; then kill "$watch_pid" 2>/dev/null; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$WINEPREFIX"
}
trap finish EXIT
trap 'exit 130' INT TERM
cp -a "$base/." "$WINEPREFIX/"
# The desktop's trash, where the shell's Recycle Bin puts what it takes, inside the prefix:
# no test moves anything into the machine's own.
export XDG_DATA_HOME="$WINEPREFIX/xdg-data"
mkdir -p "$XDG_DATA_HOME"
# What tools/run.sh kept of its scans stays in the project's prefix: a test starts with none.
rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Kestrel
# No window manager runs on the test display, and Wine waits two seconds for one at
# every window shown or hidden. Windows Wine places itself need no such answer.
printf '\n[Software\\\\Wine\\\\X11 Driver] 0\n"Managed"="N"\n' >>"$WINEPREFIX/user.reg"

# Xvfb picks a free display number itself and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$WINEPREFIX/.display" >/dev/null 2>&1 &
xvfb_pid=$!
# Should this script be killed (a ctest timeout), its programs, display and prefix go too.
(while kill -0 $$ 2>/dev/null; do sleep 1; done; finish) </dev/null >/dev/null 2>&1 &
watch_pid=$!
for _ in $(seq 200); do
  if grep -q '^[0-9][0-9]*$' "$WINEPREFIX/.display" 2>/dev/null; then
    DISPLAY=":$(cat "$WINEPREFIX/.display")"
    export DISPLAY
    break
  fi
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
if [ "${DISPLAY:-}" != ":$(cat "$WINEPREFIX/.display" 2>/dev/null)" ]; then
  echo "wine-run: no private X display; using ${DISPLAY:-none}" >&2
  kill "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
fi

# The prefix's services start detached from our output, which ctest reads to its end.
wine cmd /c exit </dev/null >/dev/null 2>&1
wine "$@"
exit $?
