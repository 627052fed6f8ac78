#!/usr/bin/env bash
# Redraws Selvan's toolbar and element-palette pictures and its application icon into
# resources/selvan/bitmaps (the PNG files are kept in the repository).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
dir="$here/build/release"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  "$here/scripts/build.sh" release
fi
cmake --build "$dir" --target selvan_make_icons
"$dir/bin/selvan_make_icons" "$here/resources/selvan/bitmaps"
