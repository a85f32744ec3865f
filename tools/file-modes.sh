#!/usr/bin/env bash
# Runs a Windows test program under Wine (tools/wine-run.sh) without the capabilities that
# let root list and read any directory whatever its mode, the wineserver included, so that
# a directory of mode 000 cannot be read, as for any other user; says so with
# KESTREL_FILE_MODES_HOLD=1. Where they cannot be dropped, it runs as it is and those
# tests skip.
here=$(dirname "$0")
drop=cap_dac_override,cap_dac_read_search
if command -v capsh >/dev/null 2>&1 && capsh --drop=$drop -- -c true 2>/dev/null; then
  exec capsh --drop=$drop -- -c 'KESTREL_FILE_MODES_HOLD=1 exec bash "$0" "$@"' "$here/wine-run.sh" "$@"
fi
echo "file-modes: the capabilities cannot be dropped here; the tests of unreadable directories are skipped" >&2
exec bash "$here/wine-run.sh" "$@"
