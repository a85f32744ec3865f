#!/usr/bin/env bash
# Builds the engine's tests with ThreadSanitizer and runs those of the walk, which lists on
# threads of its own, and the deletion's that follows a walk stopped while its threads
# were still listing: a data race there fails the run. Apart from tools/test.sh (AddressSanitizer
# and ThreadSanitizer cannot share a build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTREL_BUILD:-$root/build}/tsan
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-fsanitize=thread \
      -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build "$build" --target engine_tests ops_tests
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" "$build/engine_tests" --gtest_filter='Walk*:Scan*'
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" "$build/ops_tests" --gtest_filter='DeletionAfter*'
