# Shared by run.sh and test.sh: install missing Debian packages, build.
# shellcheck shell=bash

VANDRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VANDRA_BUILD="${VANDRA_BUILD:-$VANDRA_ROOT/build}"

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# install_packages PKG...: installs those that are not installed yet.
install_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

RUN_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev unixodbc unixodbc-dev
  libsqliteodbc odbc-postgresql fonts-liberation2 fonts-arphic-ukai fonts-noto-cjk qt6-translations-l10n
  libgtest-dev libzint-dev libxlsxwriter-dev qt6-charts-dev libqt6opengl6-dev libsodium-dev)
TEST_PACKAGES=("${RUN_PACKAGES[@]}" postgresql sqlite3 xvfb xauth openbox clang libclang-rt-14-dev zbar-tools poppler-utils
  python3-openpyxl g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev file lintian)

build_vandra() {
  cmake -S "$VANDRA_ROOT" -B "$VANDRA_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$VANDRA_BUILD" -- -j"$(nproc)"
}
