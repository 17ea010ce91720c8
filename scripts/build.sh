#!/usr/bin/env bash
# Configures and builds one preset (default: the program and its tests; program: the program
# alone): scripts/build.sh [PRESET] [-jN]. The parallel jobs are -jN when given, else
# CMAKE_BUILD_PARALLEL_LEVEL when set, else one per processor.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
jobs="${2:-}"
if [ -z "$jobs" ]; then jobs="-j${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"; fi
case "$jobs" in
  -j[0-9]*) ;;
  *) echo "usage: scripts/build.sh [PRESET] [-jN]" >&2; exit 2 ;;
esac
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -- "$jobs"
