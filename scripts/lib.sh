# Shared by scripts/run and scripts/test: package installation and the build.
# shellcheck shell=bash

QZ_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QZ_BUILD=${QZ_BUILD:-$QZ_ROOT/build}

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

# python3-xlwt writes the .xls sheets the import tests read; python3-clang-14 (libclang)
# reads the compiled program for the check that no window is held by a global.
QZ_PACKAGES=(build-essential cmake ninja-build ccache pkg-config qt6-base-dev qt6-translations-l10n
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  libxlsxwriter-dev libquazip1-qt6-dev libsodium-dev fonts-nanum tango-icon-theme libgtest-dev xvfb
  libxcb1-dev poppler-utils libfreexl-dev python3-xlwt python3-clang-14)

# Whether a Debian package is installed.
qz_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# Installs the Debian packages that are not installed yet.
qz_install() {
  local missing=()
  local p
  for p in "${QZ_PACKAGES[@]}" "$@"; do
    qz_installed "$p" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  fi
}

# Configures (once) and builds; ccache is picked up by CMake when present.
# QZ_WERROR=ON (as .ci/run sets it) makes every compiler warning an error.
qz_build() {
  local type=${1:-Release}
  local options=()
  if [ -n "${QZ_WERROR:-}" ]; then options+=("-DQZ_WERROR=$QZ_WERROR"); fi
  if [ ! -f "$QZ_BUILD/build.ninja" ] || [ ${#options[@]} -gt 0 ]; then
    cmake -S "$QZ_ROOT" -B "$QZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${options[@]}"
  fi
  cmake --build "$QZ_BUILD" -j "$(nproc)"
}

# Korean is typed through an input method, and Qt 6 uses one only when QT_IM_MODULE
# names it (without it a Qt program takes no Korean at all). Says how to set one up,
# once for the program folder given ($1): a marker file there remembers it was said.
qz_korean_input_note() {
  local folder=$1 why=""
  case "${QT_IM_MODULE:-}" in
    ""|compose|none) why="no input method is set for Qt programs (QT_IM_MODULE is empty)" ;;
    ibus) qz_installed ibus-hangul || why="QT_IM_MODULE is ibus, but its Hangul engine (ibus-hangul) is not installed" ;;
    fcitx|fcitx5)
      { qz_installed fcitx5-hangul && qz_installed fcitx5-frontend-qt6; } ||
        why="QT_IM_MODULE is fcitx, but fcitx5-hangul or fcitx5-frontend-qt6 is not installed" ;;
    *) return 0 ;;   # an input method of the user's own choosing
  esac
  [ -n "$why" ] || return 0
  [ -e "$folder/.korean-input-noted" ] && return 0
  cat >&2 <<NOTE
Korean input: $why, so Korean cannot be typed into the program.
  ibus:  sudo apt-get install ibus-hangul; im-config -n ibus; add "Korean - Hangul" in ibus-setup.
  fcitx: sudo apt-get install fcitx5 fcitx5-hangul fcitx5-frontend-qt6; im-config -n fcitx5.
  im-config sets QT_IM_MODULE from the next login on (or start the program with
  QT_IM_MODULE=ibus, or =fcitx); Shift+Space or the Hangul key then switches to Korean.
  See "Typing Korean" in README.md. (This note is shown once.)
NOTE
  mkdir -p "$folder" && : > "$folder/.korean-input-noted"
}
