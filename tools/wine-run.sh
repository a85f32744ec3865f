#!/usr/bin/env bash
# Runs a Windows program of the build under Wine (ctest's emulator). Each run gets a
# private copy of the project's prefix, so tests that write the registry or drive C:
# never see each other; KESTREL_SHARED_PREFIX=1 uses the project's prefix itself.
. "$(dirname "$0")/wineenv.sh"
if [ "${KESTREL_SHARED_PREFIX:-0}" = 1 ]; then
  exec wine "$@"
fi
base=$WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/kestrel-pfx.XXXXXX)
export WINEPREFIX
cp -a "$base/." "$WINEPREFIX/"
# The prefix's services start detached from our output, which ctest reads to its end.
wine cmd /c exit </dev/null >/dev/null 2>&1
wine "$@"
rc=$?
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1
rm -rf "$WINEPREFIX"
exit $rc
