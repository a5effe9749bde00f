#!/usr/bin/env bash
# Builds the release archives in dist/:
#   voltisk-<version>-windows-x64.zip   voltisk.exe, voltisk-cli.exe, README.txt, licences
#   voltisk-<version>-windows-x64.msi   the same files as a per-user installer
#   voltisk-<version>-source.tar.gz     the application's source, which the Windows archive names
#                                       (Qt is linked in statically: under the LGPL the program
#                                       must be relinkable, which its source allows)
#   SHA256SUMS                          the checksums of every release file in dist/ (with the
#                                       Debian package when scripts/deb.sh made one)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
version=$(sed -n 's/^project(Voltisk VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

./scripts/setup.sh
qt_mingw=$(./scripts/qt-mingw.sh | tail -n 1)
cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$qt_mingw" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -print-multiarch)/cmake" >/dev/null
cmake --build build-mingw --target voltisk voltisk-cli voltisk-path

mkdir -p dist
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
name=voltisk-$version-windows-x64
mkdir -p "$stage/$name/licences"
x86_64-w64-mingw32-strip -o "$stage/$name/voltisk.exe" build-mingw/app/gui/voltisk.exe
x86_64-w64-mingw32-strip -o "$stage/$name/voltisk-cli.exe" build-mingw/voltisk-cli.exe
x86_64-w64-mingw32-strip -o "$stage/$name/voltisk-path.exe" build-mingw/voltisk-path.exe
qt_source=$(dpkg-query -W -f='${source:Package} ${source:Version}' qt6-base-dev)
sed -e "s/@VERSION@/$version/g" -e "s/@QT_SOURCE@/$qt_source/g" packaging/windows/README.txt |
  sed 's/$/\r/' >"$stage/$name/README.txt"
cp /usr/share/common-licenses/LGPL-3 "$stage/$name/licences/Qt-LGPL-3.txt"
cp COPYING "$stage/$name/licences/GPL-3.txt"
cp /usr/share/doc/qt6-base-dev/copyright "$stage/$name/licences/Qt-copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/$name/licences/MinGW-GCC-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/$name/licences/MinGW-w64-runtime-copyright.txt"
rm -f "dist/$name.zip" "dist/$name.msi"
(cd "$stage" && zip -qr -X "$root/dist/$name.zip" "$name")
# the same files as an installer for this user alone (Start menu, the list of installed programs)
./scripts/msi-build.sh "$version" "$stage/$name" "dist/$name.msi"

if git rev-parse --git-dir >/dev/null 2>&1; then
  git archive --format=tar.gz --prefix="voltisk-$version/" -o "dist/voltisk-$version-source.tar.gz" HEAD
fi
# every release file, in the form "sha256sum -c SHA256SUMS" checks
(
  cd dist
  shopt -s nullglob
  release=(*.zip *.msi *.deb *.tar.gz)
  sha256sum -- "${release[@]}" >SHA256SUMS
)
ls -l dist
