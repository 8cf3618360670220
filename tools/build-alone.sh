#!/usr/bin/env bash
# Compiles alone (syntax only) each source that changed since the base
# branch (default main; TARVO_ALONE_BASE picks another) and that the build
# compiles inside a jumbo batch, with its batch's compile line. A batch can
# hide a missing include, since a source sees what its batch neighbours
# included; this finds it without building the whole tree a second time with
# -DTARVO_JUMBO=OFF. For a changed header, the source of the same name beside
# it is checked too. Needs a configured build folder (TARVO_BUILD_DIR,
# default: build); TARVO_JOBS sets how many compilers run at once.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARVO_BUILD_DIR:-$root/build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
cd "$root"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "build-alone: $build is not configured (run tools/build.sh first)" >&2
  exit 1
fi

base="${TARVO_ALONE_BASE:-main}"
if ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
  if git rev-parse -q --verify "origin/$base^{commit}" >/dev/null; then
    base="origin/$base"
  else
    echo "build-alone: no branch $base to compare with; nothing checked"
    exit 0
  fi
fi
fork="$(git merge-base HEAD "$base")"
changed="$( (git diff --name-only --diff-filter=d "$fork"; git ls-files --others --exclude-standard) | sort -u)"

TARVO_ALONE_CHANGED="$changed" exec python3 - "$build/compile_commands.json" "${TARVO_JOBS:-$(nproc)}" <<'EOF'
import concurrent.futures, json, os, re, shlex, subprocess, sys

database_path, jobs = sys.argv[1], int(sys.argv[2])
changed = [line for line in os.environ["TARVO_ALONE_CHANGED"].split("\n") if line]
wanted = set()
for path in changed:
    stem, extension = os.path.splitext(path)
    if extension == ".cpp":
        wanted.add(path)
    elif extension == ".h" and os.path.exists(stem + ".cpp"):
        wanted.add(stem + ".cpp")
if not wanted:
    print("build-alone: no changed source to check")
    sys.exit(0)

with open(database_path) as f:
    database = json.load(f)
# Which batch includes each source (paths relative to the source root).
batch_of = {}
for entry in database:
    if "/jumbo/" not in entry["file"]:
        continue
    with open(entry["file"]) as f:
        for member in re.findall(r'^#include "(.+)"$', f.read(), re.M):
            batch_of[member] = entry

# The batch's line with the source in the batch's place, checked for syntax
# only, and without the warning switches that only a batch needs.
batch_only = {"-Wno-subobject-linkage", "-Wno-unused-private-field"}
def alone_command(source, entry):
    words = shlex.split(entry["command"])
    command, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-MF", "-MT"):
            skip = True
        elif word == entry["file"]:
            command.append(os.path.abspath(source))
        elif word not in batch_only and word not in ("-c", "-MD"):
            command.append(word)
    return command + ["-fsyntax-only"]

checks = sorted(source for source in wanted if source in batch_of)
def check(source):
    entry = batch_of[source]
    result = subprocess.run(alone_command(source, entry), cwd=entry["directory"],
                            capture_output=True, text=True)
    return source, result.returncode, result.stderr

failed = []
with concurrent.futures.ThreadPoolExecutor(max(1, jobs)) as pool:
    for source, code, messages in pool.map(check, checks):
        if messages:
            sys.stderr.write(messages)
        if code != 0:
            failed.append(source)
print(f"build-alone: {len(checks) - len(failed)} of {len(checks)} changed sources compile alone")
for source in failed:
    print(f"build-alone: does not compile alone: {source}")
sys.exit(1 if failed else 0)
EOF
