#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing) needs, and only those
# that are missing. Works as root, and as a normal user through sudo.
set -euo pipefail

build_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libfreetype-dev libfontconfig-dev libpng-dev
  fonts-arphic-ukai fonts-arphic-bkai00mp fonts-dejavu-core
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev fonts-urw-base35
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils libx11-dev xclip imagemagick
  desktop-file-utils appstream lintian dpkg-dev file
  pango1.0-tools hyperfine
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dbus
)

packages=("${build_packages[@]}")
if [ "${1:-}" = "test" ]; then
  packages+=("${test_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "These packages are missing and neither root nor sudo is at hand: ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
