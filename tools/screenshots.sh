#!/usr/bin/env bash
# tools/screenshots.sh [DIR]: builds, writes the whole game's data and plays
# it headless in the player's test build with the whole-game milestone's
# input script (and a visit to the statistics screen after it), then puts
# the frames worth looking at into DIR (default: build/screenshots) as
# title.png, menu.png, level-select.png, level.png, level-paused.png,
# level-results.png, progression.png and statistics.png. The run uses a
# fresh home of its own, so no preferences of an earlier run take part.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/bootstrap.sh"
"$root/tools/build.sh"
build="${TARVO_BUILD_DIR:-$root/build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
out="${1:-$build/screenshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
home="$(mktemp -d "${TMPDIR:-/tmp}/tarvo-screenshots.XXXXXX")"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Bundle/Data" "$home/frames"
"$build/TarvoDataBuilder" "$home/Bundle/Data" > /dev/null
# The first line: the run's arguments; then "file frame" per screenshot.
mapfile -t plan < <("$build/Tests/TarvoPlayableGameScript" "$home/input.txt")
read -r -a arguments <<< "${plan[0]}"
frames=""
for line in "${plan[@]:1}"; do
  frames="${frames:+$frames,}${line##* }"
done
TARVO_HOME_OVERRIDE="$home" "$build/Tests/TarvoPlayerTestBuild" -headless "${arguments[@]}" \
  -input-script "$home/input.txt" -capture-frames "$frames" -capture-dir "$home/frames" > "$home/run.log" 2>&1 || {
  status=$?
  tail -n 40 "$home/run.log" >&2
  echo "screenshots: the player's run failed with status $status" >&2
  exit "$status"
}
for line in "${plan[@]:1}"; do
  cp "$home/frames/frame-${line##* }.png" "$out/${line% *}"
  echo "$out/${line% *}"
done
