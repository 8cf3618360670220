#!/usr/bin/env bash
# Configures and builds the tree. TARVO_BUILD_DIR picks the build folder
# (default: build), TARVO_SANITIZE a sanitizer list (e.g. address,undefined),
# TARVO_BUILD_TYPE the CMake build type (default: RelWithDebInfo).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARVO_BUILD_DIR:-$root/build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

args=(-G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${TARVO_BUILD_TYPE:-RelWithDebInfo}")
[ -n "${TARVO_SANITIZE:-}" ] && args+=(-DTARVO_SANITIZE="$TARVO_SANITIZE")
if [ ! -f "$build/build.ninja" ] || [ -n "${TARVO_SANITIZE:-}" ]; then
  cmake "${args[@]}" >/dev/null
fi
cmake --build "$build" -- -j"${TARVO_JOBS:-$(nproc)}"
