#!/usr/bin/env bash
# Installs what is missing, builds, writes the whole game's data and starts
# the player on it, from the title. Extra arguments are passed to the player
# as its command line. With "-window" the game plays in a desktop window
# until the window closes; without it the player runs headless and, unless
# "-frames N" says otherwise, ends by itself after 300 frames (no input: it
# stays on the title) with its closing line. Exits with the player's status:
# non-zero, with the file named, when a scene cannot be loaded.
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
# Headless, with its default frame cap, unless "-window" asks for a
# desktop window, which plays until it closes.
case " $* " in
  *" -window "*) ;;
  *)
    case " $* " in *" -frames "*) ;; *) set -- -frames 300 "$@" ;; esac
    set -- -headless "$@"
    ;;
esac
exec "$build/Classes/TarvoPlayer" "$@"
