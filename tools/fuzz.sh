#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 16 (address and undefined-behaviour
# sanitizers, every library the targets link instrumented) into a build
# folder of their own, then runs every target for a number of seconds from
# its seed corpus. Inputs that crash are saved in the target's crashes/
# folder; the run then fails.
#
#   tools/fuzz.sh [seconds per target, default 60]
#   tools/fuzz.sh --smoke [seconds per target, default 10]
#
# Every target is built before any runs, so a target that does not compile
# or link with clang fails the run at once. --smoke is the short check
# after a change: the same build, then a few seconds of each target.
#
# TARVO_FUZZ_BUILD_DIR picks the build folder (default build-fuzz), TARVO_JOBS
# limits build parallelism. clang-16, libclang-rt-16-dev and llvm-16 (whose
# llvm-symbolizer-16 gives reports their source lines) are installed when
# missing. The runs look for leaks too, and stop at 2 GB of memory: an input
# that makes a loader ask for more is a finding like a crash. The inputs a
# run finds interesting stay in the build folder (fuzz-corpus/), never in
# the seed corpus.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
default_seconds=60
if [ "${1:-}" = "--smoke" ]; then
  default_seconds=10
  shift
fi
seconds="${1:-$default_seconds}"
case "$seconds" in ''|*[!0-9]*) echo "usage: tools/fuzz.sh [--smoke] [seconds]" >&2; exit 2 ;; esac

packages=(clang-16 libclang-rt-16-dev llvm-16)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -ne 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  $sudo apt-get install -y --no-install-recommends -qq "${missing[@]}" >/dev/null
fi

build="${TARVO_FUZZ_BUILD_DIR:-$root/build-fuzz}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
# Configuring writes the list of targets: name, executable, source folder.
CC=clang-16 CXX=clang++-16 cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVO_FUZZ=ON -DTARVO_SANITIZE=address,undefined >/dev/null
targets="$build/fuzz-targets.txt"
# shellcheck disable=SC2046
cmake --build "$build" --target $(cut -d' ' -f1 "$targets") -- -j"${TARVO_JOBS:-$(nproc)}"

symbolizer="$(command -v llvm-symbolizer-16)"
# Locals stay on the real stack, which the script collector scans.
export ASAN_OPTIONS="allocator_may_return_null=1:detect_leaks=1:detect_stack_use_after_return=0:external_symbolizer_path=$symbolizer"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:external_symbolizer_path=$symbolizer"
status=0
while read -r name executable folder; do
  [ -n "$name" ] || continue
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work" "$folder/crashes"
  log="$build/fuzz-$name.log"
  echo "== $name: $seconds s"
  set +e
  "$executable" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$folder/crashes/" \
    "$work" "$folder/corpus" >"$log" 2>&1
  result=$?
  set -e
  # How much of the instrumented code the run reached.
  grep -m1 "inline 8-bit counters" "$log" || true
  grep -m1 -E "^#[0-9]+[[:space:]]+INITED" "$log" || true
  grep -E "^#[0-9]+[[:space:]]+DONE" "$log" | tail -n1 || true
  if [ $result -ne 0 ]; then
    echo "$name found a crash (exit $result); the input is in $folder/crashes/, the log in $log" >&2
    status=1
  fi
done <"$targets"
exit $status
