#!/usr/bin/env bash
# Builds the static Qt for Windows (x86_64-w64-mingw32) that the Windows window links, from
# Debian's own source of Qt base, into a cache outside the work tree. Does nothing when that
# cache is complete. Prints the install prefix on its last line.
#
# Only Core, Gui, Widgets, the Windows platform plugin and the Windows style are built; the
# host tools (moc, rcc, uic) are Debian's, so the Qt version must be the host's.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

qt_version=6.4.2
cache="${XDG_CACHE_HOME:-$HOME/.cache}/voltisk"
prefix="$cache/qt-$qt_version-mingw-static"
stamp="$prefix/.voltisk-complete"
# what the stamp must say: the version and this script's configuration
recipe="$qt_version $(sed -n '/^# --- configuration ---/,/^# --- end ---/p' "$0" | sha256sum | cut -c1-16)"

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
  echo "$prefix"
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
case "$host_qt" in
  "$qt_version"*) ;;
  *) echo "qt-mingw: the host's Qt is '${host_qt:-missing}', $qt_version is needed (run scripts/setup.sh)" >&2; exit 1 ;;
esac

# A source entry next to each binary entry of the system's Debian lists, so that apt can fetch
# (and check against the signed .dsc) the source package of the Qt the host already has.
if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
  list=/etc/apt/sources.list.d/voltisk-deb-src.sources
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    case "$f" in "$list") continue ;; esac
    # deb822 stanzas: keep those of type deb, turn them into deb-src
    awk 'BEGIN { RS=""; ORS="\n\n" }
         /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]\+\(.*\)$/deb-src \1/p' /etc/apt/sources.list >"$tmp.list"
    [ -s "$tmp.list" ] && $sudo cp "$tmp.list" /etc/apt/sources.list.d/voltisk-deb-src.list
    rm -f "$tmp.list"
  fi
  [ -s "$tmp" ] && $sudo cp "$tmp" "$list"
  rm -f "$tmp"
  $sudo apt-get update -qq
fi
command -v dpkg-source >/dev/null || $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq dpkg-dev

# The work folder holds the source and the build until the install is done, so that a build
# that was cut short goes on where it stopped.
work="$cache/qt-$qt_version-mingw-work"
source_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
if [ ! -f "$work/unpacked-$source_version" ]; then
  rm -rf "$work"
  mkdir -p "$work"
  # apt checks the downloaded files against the checksums of the signed .dsc, dpkg-source
  # again when it unpacks them
  (cd "$work" && apt-get source -qq "qt6-base=$source_version" >source.log 2>&1) ||
    { cat "$work/source.log" >&2; exit 1; }
  touch "$work/unpacked-$source_version"
fi
cd "$work"
src=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[ -n "$src" ] || { echo "qt-mingw: no source folder after apt-get source" >&2; exit 1; }

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
started=$(date +%s)
# --- configuration ---
# Direct2D stays on: Qt 6.4.2 only builds the DirectWrite font database that the Windows
# platform plugin refers to when it is, and keeping it means the source is Debian's unchanged.
# Debian's source has no wintab: tablet events are off. OpenGL is off in all its forms (with
# only "opengl" off, the dynamic OpenGL of the Windows plugin stays on and does not compile).
cmake -S "$src" -B build -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_SHARED_LIBS=OFF \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DBUILD_WITH_PCH=OFF \
  -DFEATURE_gui=ON -DFEATURE_widgets=ON \
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_opengl_desktop=OFF \
  -DFEATURE_opengles2=OFF -DFEATURE_vulkan=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF \
  -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
  -DFEATURE_testlib=OFF -DFEATURE_tabletevent=OFF -DFEATURE_accessibility=ON \
  -DFEATURE_direct2d=ON -DFEATURE_system_zlib=OFF -DFEATURE_png=ON -DFEATURE_system_png=OFF \
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_harfbuzz=ON -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF \
  >configure.log 2>&1 || { tail -n 60 configure.log >&2; exit 1; }
# --- end ---
cmake --build build >build.log 2>&1 || { grep -m 20 -A 20 'FAILED' build.log >&2; exit 1; }
rm -rf "$prefix"
cmake --install build >install.log 2>&1 || { tail -n 30 install.log >&2; exit 1; }
echo "$recipe" >"$stamp"
echo "qt-mingw: built in $(( ($(date +%s) - started) / 60 )) minutes" >&2
cd /
rm -rf "$work"
echo "$prefix"
