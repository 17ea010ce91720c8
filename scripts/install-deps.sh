#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing) needs, and only those
# that are missing. Works as root, and as a normal user through sudo. Afterwards it checks that
# CMake and Qt are new enough for the build and says what is wrong when they are not.
set -euo pipefail

build_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev
  libfreetype-dev libfontconfig-dev libpng-dev nlohmann-json3-dev
  fonts-arphic-ukai fonts-arphic-bkai00mp fonts-dejavu-core
  dpkg-dev gettext
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev fonts-urw-base35
  clang llvm
  xvfb xauth xdotool x11-utils x11-xserver-utils libx11-dev libxtst-dev xclip imagemagick librsvg2-bin
  weston qt6-wayland
  desktop-file-utils appstream lintian devscripts file git
  pango1.0-tools hyperfine
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dbus
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine wine64 nsis python3
  locales qt6-translations-l10n
)
# The oldest versions the build accepts (CMakePresets.json and the Qt calls the code makes).
min_cmake=3.25
min_qt=6.4

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install-deps.sh installs Debian packages with apt-get; this system has none." >&2
  echo "Install by hand: ${build_packages[*]}" >&2
  [ "${1:-}" = "test" ] && echo "and for the tests: ${test_packages[*]}" >&2
  exit 1
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null 2>&1; then
  # sudo clears the environment; env inside it keeps apt from asking questions.
  as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
else
  as_root=()
fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
known() {
  [ -n "$(apt-cache show --no-all-versions "$1" 2>/dev/null | sed -n 's/^Package: //p')" ]
}

packages=("${build_packages[@]}")
if [ "${1:-}" = "test" ]; then
  packages+=("${test_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done

apt_install() {
  if [ ${#as_root[@]} -eq 0 ]; then
    echo "These packages are missing and neither root nor sudo is at hand: $*" >&2
    exit 1
  fi
  echo "Installing: $*"
  if ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends "$@"; then
    echo "apt-get could not install: $*" >&2
    echo "This project is built on Debian 12 (bookworm) or later; check the apt sources." >&2
    exit 1
  fi
}

updated=no
if [ ${#missing[@]} -gt 0 ]; then
  if [ ${#as_root[@]} -eq 0 ]; then
    echo "These packages are missing and neither root nor sudo is at hand: ${missing[*]}" >&2
    exit 1
  fi
  "${as_root[@]}" apt-get update -qq
  updated=yes
  apt_install "${missing[@]}"
fi

# The sanitizer and fuzzer runtime (and the fuzzer's header) of the clang that is installed,
# whatever its version: libclang-rt-N-dev, or on releases before that package existed,
# libclang-common-N-dev, which held them then.
if [ "${1:-}" = "test" ]; then
  clang_major=$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9]\+\).*/\1/p' | head -1)
  if [ -z "$clang_major" ]; then
    echo "clang is installed but does not say its version (clang --version)" >&2
    exit 1
  fi
  runtime=libclang-rt-${clang_major}-dev
  if ! installed "$runtime"; then
    [ "$updated" = yes ] || [ ${#as_root[@]} -eq 0 ] || "${as_root[@]}" apt-get update -qq
    known "$runtime" || runtime=libclang-common-${clang_major}-dev
    installed "$runtime" || apt_install "$runtime"
  fi
fi

# Old releases install and then fail to configure; say so here, plainly.
version_ok() { # have, want: true when have >= want
  [ "$(printf '%s\n%s\n' "$2" "$1" | sort -V | head -1)" = "$2" ]
}
cmake_version=$(cmake --version 2>/dev/null | sed -n 's/^cmake version \([0-9.]*\).*/\1/p')
if [ -z "$cmake_version" ] || ! version_ok "$cmake_version" "$min_cmake"; then
  echo "Tiltwriter needs CMake $min_cmake or later; this system has ${cmake_version:-none}." >&2
  echo "Debian 12 (bookworm) has it; on an older release install a newer one (from backports, or CMake's own release)." >&2
  exit 1
fi
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null | sed 's/^[0-9]*://; s/[+~-].*//')
if [ -z "$qt_version" ] || ! version_ok "$qt_version" "$min_qt"; then
  echo "Tiltwriter needs Qt $min_qt or later (qt6-base-dev); this system has ${qt_version:-none}." >&2
  echo "Debian 12 (bookworm) and Ubuntu 23.04 or later have it." >&2
  exit 1
fi
