#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer + UBSan) in build/fuzz and
# runs each for the given number of seconds (default 60) over its seeds, its kept crash
# inputs (fuzz/regressions/<target>) and its growing corpus (build/fuzz/corpus/<target>).
# Exits non-zero when any target crashed; the input that did it is left in
# build/fuzz/crashes/. Usage: scripts/fuzz.sh [seconds per target] [target ...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
"$here/scripts/setup.sh"

dir="$here/build/fuzz"
jobs="$(nproc 2>/dev/null || echo 2)"
cxx="$(command -v clang++ || command -v clang++-14)"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DLRT_BUILD_TESTS=OFF -DLRT_BUILD_FUZZ=ON
fi
cmake --build "$dir" --target lrt_fuzz -j "$jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$dir"/bin/fuzz_*; do
    name="$(basename "$exe")"
    [ "$name" = fuzz_make_seeds ] && continue
    targets+=("${name#fuzz_}")
  done
fi

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$dir/crashes"
failed=()
for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus"
  inputs=("$corpus" "$dir/seeds/$t")
  [ -d "$here/fuzz/regressions/$t" ] && inputs+=("$here/fuzz/regressions/$t")
  echo "== $t: $seconds s"
  if ! "$dir/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$dir/crashes/$t-" "${inputs[@]}" >"$dir/$t.log" 2>&1; then
    failed+=("$t")
    tail -n 40 "$dir/$t.log"
  else
    grep -E "^(stat::number_of_executed_units|stat::new_units_added)" "$dir/$t.log" | tr '\n' ' '
    echo
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "crashed: ${failed[*]} (inputs in $dir/crashes; logs in $dir/<target>.log)" >&2
  exit 1
fi
echo "no crash"
