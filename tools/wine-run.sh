#!/usr/bin/env bash
# Runs a Windows program of the build under the project's Wine prefix (ctest's emulator).
. "$(dirname "$0")/wineenv.sh"
exec wine "$@"
