#!/usr/bin/env bash
# Builds the Debian package dist/voltisk_<version>_<arch>.deb and checks it: lintian (an error
# fails), desktop-file-validate and appstreamcli validate.
#   scripts/deb.sh              build and check
#   scripts/deb.sh --install    then install it with apt-get, run voltisk-cli from PATH on a demo
#                               prefix, and remove it again (what CI does)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh >/dev/null
# Debian's compiler and linker flags with every hardening, no others: the build type "None"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=None -DVOLTISK_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-deb
rm -f build-deb/voltisk_*.deb
(cd build-deb && cpack -G DEB >cpack.log) || { cat build-deb/cpack.log; exit 1; }
mkdir -p dist
deb=$(ls build-deb/voltisk_*.deb)
cp "$deb" dist/
deb=dist/$(basename "$deb")

desktop-file-validate packaging/linux/org.voltisk.Voltisk.desktop
appstreamcli validate --no-net --pedantic build-deb/packaging/org.voltisk.Voltisk.metainfo.xml >build-deb/appstream.log ||
  { cat build-deb/appstream.log; exit 1; }
lintian --fail-on error --display-level '>=warning' --tag-display-limit 0 "$deb" 2>&1 |
  grep -v '^running with root privileges' >build-deb/lintian.log || true
if grep -q '^E: ' build-deb/lintian.log; then cat build-deb/lintian.log; echo "lintian found errors in $deb"; exit 1; fi
echo "$deb: lintian without errors$( [ -s build-deb/lintian.log ] && echo ", warnings:" || echo ", no warnings")"
cat build-deb/lintian.log

if [ "${1:-}" = "--install" ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$deb" >build-deb/install.log 2>&1 ||
    { cat build-deb/install.log; exit 1; }
  status=0
  prefix=$(mktemp -d)
  build-deb/voltisk-demo-prefix "$prefix/demo" >/dev/null
  if [ "$(command -v voltisk-cli)" != /usr/bin/voltisk-cli ] || [ "$(command -v voltisk)" != /usr/bin/voltisk ]; then
    echo "the installed programs are not the ones on PATH"; status=1
  fi
  (cd / && voltisk-cli --version && WINEPREFIX="$prefix/demo" voltisk-cli --lang EN info) || status=1
  rm -rf "$prefix"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq voltisk >>build-deb/install.log 2>&1 || status=1
  [ ! -e /usr/bin/voltisk-cli ] || { echo "voltisk-cli is still installed"; status=1; }
  [ $status -eq 0 ] && echo "$deb: installed, voltisk-cli ran from PATH, removed"
  exit $status
fi
