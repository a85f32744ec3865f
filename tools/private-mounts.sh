#!/usr/bin/env bash
# Runs a Windows test program under Wine (tools/wine-run.sh) in a mount namespace of its
# own, so that the bind mounts its tests make are private to it and end with it. Where no
# such namespace can be made, it runs without one and those tests skip.
here=$(dirname "$0")
if unshare -m --propagation private true 2>/dev/null; then
  exec unshare -m --propagation private env KESTREL_PRIVATE_MOUNTS=1 bash "$here/wine-run.sh" "$@"
fi
echo "private-mounts: no mount namespace can be made here; the tests that mount are skipped" >&2
exec bash "$here/wine-run.sh" "$@"
