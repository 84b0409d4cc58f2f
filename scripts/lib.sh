# Shared by scripts/run and scripts/test: package installation and the build.
# shellcheck shell=bash

QZ_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QZ_BUILD=${QZ_BUILD:-$QZ_ROOT/build}

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

QZ_PACKAGES=(build-essential cmake ninja-build ccache pkg-config qt6-base-dev qt6-translations-l10n
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  libxlsxwriter-dev libquazip1-qt6-dev libsodium-dev fonts-nanum tango-icon-theme libgtest-dev xvfb
  libxcb1-dev poppler-utils)

# Installs the Debian packages that are not installed yet.
qz_install() {
  local missing=()
  local p
  for p in "${QZ_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  fi
}

# Configures (once) and builds; ccache is picked up by CMake when present.
qz_build() {
  local type=${1:-Release}
  if [ ! -f "$QZ_BUILD/build.ninja" ]; then
    cmake -S "$QZ_ROOT" -B "$QZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$type"
  fi
  cmake --build "$QZ_BUILD" -j "$(nproc)"
}
