#!/usr/bin/env bash
# Builds Tabulo twice (plain, and with AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs the whole test suite in each build. Fails when any test fails.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

bash "$here/scripts/setup.sh" "$here/build"
(cd "$here/build" && ctest --output-on-failure -j"$jobs")

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
bash "$here/scripts/setup.sh" "$here/build-asan" -DTABULO_SANITIZE=ON -DTABULO_BUILD_BENCH=OFF
(cd "$here/build-asan" && ctest --output-on-failure -j"$jobs")
