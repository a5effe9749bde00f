#!/usr/bin/env bash
# Installs what Voltisk needs to build and test, from Debian's packages; with --run, only what
# building and running the program needs (a newcomer's first start stays quick).
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libqt6opengl6-dev libgl-dev libxkbcommon-dev libvulkan-dev
  libcurl4-openssl-dev nlohmann-json3-dev libssl-dev
)
[ "${1:-}" = --run ] || packages+=(
  googletest libgtest-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth python3 jq
  imagemagick liblnk-utils attr dpkg-dev zip
  lintian desktop-file-utils appstream
  g++-mingw-w64-x86-64-posix wine64 wine wixl msitools
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
