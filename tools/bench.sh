#!/usr/bin/env bash
# Builds the tree and runs every benchmark executable, then prints one table
# of the pairs in bench/goals.txt: executable, pair, ratio, goal, and whether
# the ratio is within its goal. A report, not a test: it always exits 0.
# Each benchmark runs three times, interleaved in random order with the
# others of its executable, and the report takes its fastest run: on a shared
# or virtual machine a single figure swings by half or more from one run to
# the next (other tenants, frequency changes), and the fastest of a few runs
# is the figure closest to the code's own cost, on both sides of a ratio.
#   --quick        a short minimum time per benchmark (the table in minutes)
#   --filter TEXT  only the executables whose name contains TEXT
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARVO_BUILD_DIR:-$root/build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
goals="$root/bench/goals.txt"

quick=0
filter=""
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --filter) filter="${2:-}"; shift ;;
    --filter=*) filter="${1#--filter=}" ;;
    *) echo "bench: unknown argument $1 (use --quick, --filter TEXT)" >&2 ;;
  esac
  shift
done

"$root/tools/bootstrap.sh" || echo "bench: bootstrap failed" >&2
"$root/tools/build.sh" || echo "bench: the build failed; running what was built" >&2

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
args=(--benchmark_repetitions=3 --benchmark_enable_random_interleaving=true)
[ "$quick" -eq 1 ] && args+=(--benchmark_min_time=0.1)

for exe in "$build"/bench/*Benchmarks; do
  [ -x "$exe" ] || continue
  name="$(basename "$exe")"
  case "$name" in *"$filter"*) ;; *) continue ;; esac
  echo "bench: running $name" >&2
  "$exe" "${args[@]}" --benchmark_out="$results/$name.json" --benchmark_out_format=json \
    >"$results/$name.log" 2>&1 || echo "bench: $name failed (see its output below)" >&2
  [ -s "$results/$name.json" ] || tail -5 "$results/$name.log" >&2
  # One line per finished run (each repetition): name, real and CPU time in nanoseconds.
  awk -v exe="$name" '
    function ns(value, unit) { return unit == "s" ? value * 1e9 : unit == "ms" ? value * 1e6 : unit == "us" ? value * 1e3 : value }
    /"name":/ { sub(/^[^:]*: *"/, ""); sub(/",? *$/, ""); run = $0; type = ""; real = ""; cpu = "" }
    /"run_type":/ { type = $0 }
    /"real_time":/ { real = $2; sub(/,$/, "", real) }
    /"cpu_time":/ { cpu = $2; sub(/,$/, "", cpu) }
    /"time_unit":/ {
      unit = $2; gsub(/[",]/, "", unit)
      if (type ~ /"iteration"/ && real != "" && cpu != "") printf "%s\t%s\t%.6g\t%.6g\n", exe, run, ns(real, unit), ns(cpu, unit)
    }' "$results/$name.json" >>"$results/times.tsv" 2>/dev/null
done
touch "$results/times.tsv"

awk -v filter="$filter" '
  FNR == NR {
    split($0, f, "\t"); k = f[1] SUBSEP f[2]
    if (!(k in real) || f[3] + 0 < real[k] + 0) real[k] = f[3]
    if (!(k in cpu) || f[4] + 0 < cpu[k] + 0) cpu[k] = f[4]
    next
  }
  /^[[:space:]]*(#|$)/ { next }
  {
    exe = $1; measured = $2; reference = $3; goal = $4; cpuClock = 0; recorded = 0
    for (i = 5; i <= NF; ++i) { if ($i == "cpu") cpuClock = 1; if ($i == "recorded") recorded = 1 }
    if (index(exe, filter) == 0) next
    m = exe SUBSEP measured; r = exe SUBSEP reference
    pair = measured " / " reference
    if (!(m in real) || !(r in real)) { printf "%-25s %-78s %8s %6s  %s\n", exe, pair, "-", goal, "missing"; next }
    t = cpuClock ? cpu[m] : real[m]; ref = cpuClock ? cpu[r] : real[r]
    if (ref <= 0) { printf "%-25s %-78s %8s %6s  %s\n", exe, pair, "-", goal, "missing"; next }
    ratio = t / ref
    verdict = ratio <= goal ? "within" : "over"
    if (recorded) verdict = verdict " (recorded)"
    printf "%-25s %-78s %8.2f %6s  %s\n", exe, pair, ratio, goal, verdict
  }
  BEGIN { printf "%-25s %-78s %8s %6s  %s\n", "executable", "pair", "ratio", "goal", "" }
' "$results/times.tsv" "$goals"
exit 0
