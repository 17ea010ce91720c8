#!/usr/bin/env bash
# Installs what is missing, builds Tiltwriter and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh default
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open the window on; run it under a virtual one: xvfb-run -a build/Tiltwriter" >&2
  exit 1
fi
exec build/Tiltwriter
