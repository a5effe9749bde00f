#!/usr/bin/env bash
# Sets up, builds (with AddressSanitizer and UBSan, and the threaded parts with ThreadSanitizer)
# and runs every test.
#   scripts/test.sh            everything: Windows programs under Wine, fuzzing, package, TSan
#   scripts/test.sh --native   the developers' quick loop: the native sanitizer build and its tests
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# every source as the project's .clang-format lays it out
find app cli host inventory landscapes registry tests tools \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run -Werror
if [ "${1:-}" = --native ]; then
  cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOLTISK_SANITIZE=ON -DVOLTISK_WINDOWS_BUILD= >/dev/null
  cmake --build build-test
  cd build-test
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 exec ctest --output-on-failure -j2
fi
# Qt for Windows, built once per machine into a cache outside the work tree (30-40 minutes on
# two cores the first time, nothing afterwards)
qt_mingw=$(./scripts/qt-mingw.sh | tail -n 1)
# the Windows executables, cross-built; their tests run under Wine from ctest
cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$qt_mingw" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -print-multiarch)/cmake" >/dev/null
cmake --build build-mingw
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOLTISK_SANITIZE=ON \
  -DVOLTISK_WINDOWS_BUILD="$PWD/build-mingw" >/dev/null
cmake --build build-test
# the whole tree with clang as well (the fuzzing build's compiler): what one compiler lets
# through, the other may refuse
# (its warnings are errors: among them a host result dropped, which gcc does not see through a
# virtual call)
cmake -S . -B build-clang -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -Werror" -DVOLTISK_WINDOWS_BUILD= >/dev/null
cmake --build build-clang
# what runs on more than one thread, under ThreadSanitizer: the window with its worker, the
# worker itself, the test server of the downloads, the hashing's reader, and the walks over
# their pool of threads
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOLTISK_TSAN=ON >/dev/null
cmake --build build-tsan --target voltisk_tests voltisk_window_tests voltisk_cli_tests
export TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/sanitizers/tsan.supp"
QT_QPA_PLATFORM=offscreen build-tsan/tests/voltisk_window_tests --gtest_brief=1
build-tsan/tests/voltisk_tests --gtest_brief=1 \
  --gtest_filter='Worker.*:Reference.*:Catalogue.*:*Sha256*:DiskChart.*:Verification*:Measurement*'
build-tsan/tests/voltisk_cli_tests --gtest_brief=1 --gtest_filter='WalkThreads.*:TaskPool.*:Summary.*'
unset TSAN_OPTIONS
# every parser fuzzed briefly from its seed corpus (clang's libFuzzer; longer runs: HACKING.md)
./scripts/fuzz.sh 10
# the Debian package, checked by lintian; CI also installs it, runs it and removes it
if [ "${VOLTISK_CI:-}" = 1 ]; then ./scripts/deb.sh --install; else ./scripts/deb.sh; fi
# the Windows archive and installer beside it, their checksums, and the installer under Wine:
# installed, run, upgraded, refused as a downgrade, removed
./scripts/package.sh >/dev/null
(cd dist && sha256sum --quiet -c SHA256SUMS)
./scripts/msi-check.sh dist build-test || [ $? -eq 77 ]
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
cd build-test
ctest --output-on-failure -j2
