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
# A debug-information build of the tree outgrows the cache's 5 GB default.
if command -v ccache >/dev/null && [ -z "${CCACHE_MAXSIZE:-}" ]; then
  size="$(ccache -k max_size 2>/dev/null || true)"
  case "$size" in *G) [ "${size%%.*}" -ge 20 ] 2>/dev/null || export CCACHE_MAXSIZE=20G ;; *) export CCACHE_MAXSIZE=20G ;; esac
fi

args=(-G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${TARVO_BUILD_TYPE:-RelWithDebInfo}")
[ -n "${TARVO_SANITIZE:-}" ] && args+=(-DTARVO_SANITIZE="$TARVO_SANITIZE")
if [ ! -f "$build/build.ninja" ] || [ -n "${TARVO_SANITIZE:-}" ]; then
  cmake "${args[@]}" >/dev/null
fi
cmake --build "$build" -- -j"${TARVO_JOBS:-$(nproc)}"
