#!/usr/bin/env bash
# Installs what is missing, builds, and starts the player. Extra arguments are
# passed to the player as its command line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/bootstrap.sh"
"$root/tools/build.sh"
build="${TARVO_BUILD_DIR:-$root/build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
# With nothing to play yet, a headless run ends by itself after a few seconds
# of frames unless the caller says otherwise.
case " $* " in *" -frames "*) ;; *) set -- -frames 300 "$@" ;; esac
exec "$build/Classes/TarvoPlayer" "$@"
