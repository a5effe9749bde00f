#!/usr/bin/env bash
# Sets up, builds (with AddressSanitizer and UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# the Windows executables, cross-built; their tests run under Wine from ctest
cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVOLTISK_WINDOW=OFF >/dev/null
cmake --build build-mingw
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOLTISK_SANITIZE=ON \
  -DVOLTISK_WINDOWS_BUILD="$PWD/build-mingw" >/dev/null
cmake --build build-test
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
cd build-test
ctest --output-on-failure -j2
