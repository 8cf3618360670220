#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/bootstrap.sh"
"$root/tools/build.sh"
# Sources this branch changed must also build outside their jumbo batches.
"$root/tools/build-alone.sh"
build="${TARVO_BUILD_DIR:-$root/build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
# Every include keeps to the libraries' declared layering.
python3 "$root/tools/check-layering.py" --layering "$build/layering.json"
cd "$build"
# Only a ThreadSanitizer build reads these.
export TSAN_OPTIONS="${TSAN_OPTIONS:-suppressions=$root/tools/tsan.supp:allocator_may_return_null=1}"
ctest --output-on-failure -j"${TARVO_JOBS:-$(nproc)}" "$@"
