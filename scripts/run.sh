#!/usr/bin/env bash
# Installs what is missing for building, builds Tiltwriter alone (no tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh program
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Built build/Tiltwriter, but there is no display to open its window on (neither DISPLAY nor" >&2
  echo "WAYLAND_DISPLAY is set). Run it on a virtual one: xvfb-run -a build/Tiltwriter" >&2
  exit 1
fi
exec build/Tiltwriter "$@"
