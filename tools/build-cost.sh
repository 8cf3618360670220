#!/usr/bin/env bash
# Builds the tree cold (no compiler cache) into a scratch folder and reports
# what the build costs: the total CPU time (user + system, summed over every
# compiler and linker process), the wall time, the core count and load, the
# 20 most expensive translation units and link steps, and where the compile
# time goes. Under clang (CXX=clang++-16) the last part is the 20 headers that
# cost the most in total over all translation units (from -ftime-trace);
# under g++ it is the compiler's phases summed over all units
# (-ftime-report), since g++ cannot attribute time to headers.
#
#   tools/build-cost.sh [extra CMake arguments, e.g. -DTARVO_JUMBO=OFF]
#
# TARVO_COST_DIR picks the scratch folder (default build-cost; emptied first),
# TARVO_COST_TARGETS a space-separated list of targets to build instead of
# all (to compare a part of the tree), TARVO_JOBS the build parallelism, TARVO_BUILD_TYPE the CMake build type
# (default RelWithDebInfo, as tools/build.sh). It is a report, not a test.
set -euo pipefail

# Launcher mode: runs one compiler or linker command and appends its CPU time
# (the command's and every process it waited for) and its output file to the
# log.
if [ "${1:-}" = "--measure" ]; then
  log="$2"
  shift 2
  out="?"
  kind="link"
  prev=""
  for a in "$@"; do
    [ "$prev" = "-o" ] && out="$a"
    [ "$a" = "-c" ] && kind="compile"
    prev="$a"
  done
  status=0
  scratch="$(mktemp)"
  if [ -n "${TARVO_COST_PHASES:-}" ] && [ "$kind" = compile ]; then
    # g++ writes its phase table to the error stream: keep the table (added to
    # the phase file in one write), pass every other line (warnings) on.
    "$@" -ftime-report 2>"$scratch" || status=$?
    awk -v table="$scratch.table" '
      /^Time variable/ { inside = 1; next }
      inside && /^ TOTAL/ { inside = 0; next }
      inside && /: *[0-9.]+ *\(/ { print > table; next }
      inside { next }
      /^Extra diagnostic checks enabled|^Configure with --enable-checking/ { next }
      { print > "/dev/stderr" }' "$scratch"
    [ -f "$scratch.table" ] && cat "$scratch.table" >>"$TARVO_COST_PHASES"
    rm -f "$scratch.table"
  else
    "$@" || status=$?
  fi
  # The shell's own figures are nothing beside its children's; "times" runs
  # in this shell (not a subshell) so that it sees them.
  times >"$scratch"
  awk -v kind="$kind" -v out="$out" 'function s(t, p) { split(t, p, "m"); sub("s", "", p[2]); return p[1] * 60 + p[2] }
    NR == 2 { printf "%.3f\t%s\t%s\n", s($1) + s($2), kind, out }' "$scratch" >>"$log"
  rm -f "$scratch"
  exit "$status"
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
self="$root/tools/build-cost.sh"
build="${TARVO_COST_DIR:-$root/build-cost}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
jobs="${TARVO_JOBS:-$(nproc)}"
rm -rf "$build"
mkdir -p "$build"
log="$build/cost-log.tsv"
phases="$build/cost-phases.txt"
: >"$log"

export CCACHE_DISABLE=1
launcher="$self;--measure;$log"
cxx="${CXX:-c++}"
args=(-G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${TARVO_BUILD_TYPE:-RelWithDebInfo}"
  "-DCMAKE_C_COMPILER_LAUNCHER=$launcher" "-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher"
  "-DCMAKE_CXX_LINKER_LAUNCHER=$launcher")
clang=0
if "$cxx" --version 2>/dev/null | grep -q clang; then
  clang=1
  args+=(-DCMAKE_CXX_FLAGS=-ftime-trace)
else
  export TARVO_COST_PHASES="$phases"
  : >"$phases"
fi
cmake "${args[@]}" "$@" >/dev/null

load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s.%N)
targets=()
[ -n "${TARVO_COST_TARGETS:-}" ] && read -r -a targets <<<"--target $TARVO_COST_TARGETS"
cmake --build "$build" "${targets[@]}" -- -j"$jobs" >"$build/cost-build.txt" 2>&1 || {
  tail -40 "$build/cost-build.txt"
  echo "build-cost: the build failed (log: $build/cost-build.txt)" >&2
  exit 1
}
end=$(date +%s.%N)
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"
warnings=$(grep -c 'warning:' "$build/cost-build.txt" || true)

awk -F'\t' -v wall="$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" -v cores="$(nproc)" -v jobs="$jobs" \
  -v lb="$load_before" -v la="$load_after" -v warnings="$warnings" '
  { total += $1; by[$2] += $1; count[$2]++ }
  END {
    printf "CPU time   %8.1f min (compile %.1f min in %d units, link %.1f min in %d steps)\n", total / 60, by["compile"] / 60, count["compile"], by["link"] / 60, count["link"]
    printf "wall time  %8.1f min at -j%d on %d cores (load average before %s, after %s)\n", wall / 60, jobs, cores, lb, la
    printf "warnings   %8d\n", warnings
  }' "$log"
echo
echo "20 most expensive steps (CPU seconds):"
sort -t$'\t' -k1,1 -rn "$log" | awk -F'\t' 'NR <= 20 { printf "%8.1f  %-7s %s\n", $1, $2, $3 }'
echo
if [ "$clang" = 1 ]; then
  echo "20 headers that cost the most in total (seconds over all units, units that include them):"
  find "$build" -name '*.json' -path '*CMakeFiles*' -print0 | python3 -c '
import json, sys, collections
cost = collections.Counter(); units = collections.Counter()
for path in sys.stdin.read().split("\0"):
    if not path: continue
    try:
        events = json.load(open(path)).get("traceEvents", [])
    except (OSError, ValueError):
        continue
    seen = set()
    for e in events:
        if e.get("name") == "Source" and e.get("ph") == "X":
            header = e.get("args", {}).get("detail", "")
            cost[header] += e.get("dur", 0) / 1e6
            seen.add(header)
    units.update(seen)
for header, seconds in cost.most_common(20):
    print("%8.1f  %5d  %s" % (seconds, units[header], header))
'
else
  echo "Compile phases summed over all units (g++ -ftime-report, CPU seconds; '|' rows are parts of others):"
  awk '{ i = index($0, " : "); name = substr($0, 1, i - 1); rest = substr($0, i + 3)
         gsub(/^ +| +$/, "", name); gsub(/[()%]/, " ", rest); split(rest, f, " "); t[name] += f[1] + f[3] }
    END { for (n in t) printf "%8.1f  %s\n", t[n], n }' "$phases" | sort -rn | awk 'NR <= 20'
fi
