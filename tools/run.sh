#!/usr/bin/env bash
# Installs what is missing, builds, writes the game's level data and starts
# the player on it. Extra arguments are passed to the player as its command
# line; without "-frames N" it runs 300 frames (the player idle, with no
# input) and ends by itself with its closing line; without "-window" it runs
# headless. Exits with the player's status: non-zero, with the file named,
# when the level cannot be loaded.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/bootstrap.sh"
"$root/tools/build.sh"
build="${TARVO_BUILD_DIR:-$root/build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
# The bundle is the player's folder unless TARVO_HOME_OVERRIDE moves it.
if [ -n "${TARVO_HOME_OVERRIDE:-}" ]; then
  data="$TARVO_HOME_OVERRIDE/Bundle/Data"
else
  data="$build/Classes/Data"
fi
"$build/TarvoDataBuilder" "$data"
case " $* " in *" -frames "*) ;; *) set -- -frames 300 "$@" ;; esac
# Headless unless "-window" asks for a desktop window.
case " $* " in *" -window "*) ;; *) set -- -headless "$@" ;; esac
exec "$build/Classes/TarvoPlayer" "$@"
