#!/usr/bin/env bash
# Sets up what is missing, builds and starts Dorvik. Usage: scripts/run-dorvik.sh [diagram.vfx]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" release
exec "$here/build/release/bin/dorvik" "$@"
