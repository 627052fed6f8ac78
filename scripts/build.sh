#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh release   -> build/release  (optimised, for running the programs)
#   scripts/build.sh test      -> build/test     (AddressSanitizer + UBSan, with tests; a warning fails it)
#   scripts/build.sh bench     -> build/bench    (optimised, with the benchmarks)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:-release}"
jobs="$(nproc 2>/dev/null || echo 2)"

case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release -DLRT_BUILD_TESTS=OFF) ;;
  test)    flags=(-DCMAKE_BUILD_TYPE=Debug -DLRT_SANITIZE=ON -DLRT_BUILD_TESTS=ON -DLRT_WERROR=ON) ;;
  bench)   flags=(-DCMAKE_BUILD_TYPE=Release -DLRT_BUILD_TESTS=OFF -DLRT_BUILD_BENCH=ON) ;;
  *) echo "usage: $0 release|test|bench" >&2; exit 2 ;;
esac

generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
dir="$here/build/$kind"

# Whether the tree's cache holds every flag of the build kind (as NAME:TYPE=VALUE).
cache_has_flags() {
  local flag name value
  for flag in "${flags[@]}"; do
    name="${flag#-D}"
    value="${name#*=}"
    name="${name%%=*}"
    grep -Eq "^${name}:[A-Z]+=${value}\$" "$dir/CMakeCache.txt" || return 1
  done
}

# A configured tree with the kind's flags is only built: the build tool runs cmake's
# configure again by itself when a CMakeLists.txt changed.
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$dir" "${generator[@]}" "${flags[@]}"
elif ! cache_has_flags; then
  cmake -S "$here" -B "$dir" "${flags[@]}" >/dev/null
fi
cmake --build "$dir" -j "$jobs"
