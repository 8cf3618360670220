#!/usr/bin/env bash
# Fails when a header holds an explicit specialisation of a variable template
# that is not inline. g++ gives such a constant internal linkage and accepts
# it; clang makes it one definition per including file, so the clang-built
# fuzz targets stop linking while the g++ build stays green. Lists each one.
#
#   tools/check-header-variables.sh [source root, default the checkout]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"
folders=()
for folder in Runtime Platform Classes Scripts Tests tools fuzz bench; do
  [ -d "$folder" ] && folders+=("$folder")
done
found="$(find "${folders[@]}" -name '*.h' -print0 | xargs -0 -r perl -0777 -ne 'while (/template\s*<\s*>\s*(?:static\s+)?(?:constexpr|const)\s[^;({]*?>\s*=/g) {
    my $line = 1 + (substr($_, 0, $-[0]) =~ tr/\n//); print "$ARGV:$line\n" }')"
if [ -n "$found" ]; then
  echo "Explicit specialisations of variable templates in headers must be inline:" >&2
  echo "$found" >&2
  exit 1
fi
