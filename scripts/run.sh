#!/usr/bin/env bash
# Sets up, builds and runs Voltisk on a Wine prefix: $WINEPREFIX, else the one the program finds
# holding the simulator (see "voltisk-cli prefixes"), else a generated demo prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh --run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOLTISK_TESTS=OFF >/dev/null
cmake --build build

if [ -z "${WINEPREFIX:-}" ]; then
  # the program's own search: ~/.wine, Lutris, Bottles, PlayOnLinux, Steam, CrossOver
  found=$(./build/voltisk-cli prefixes)
  if [ -n "$found" ]; then
    echo "Wine prefixes holding the simulator (path, tool, install directory):"
    echo "$found"
  else
    export WINEPREFIX="$PWD/demo-prefix"
    rm -rf "$WINEPREFIX"
    ./build/voltisk-demo-prefix "$WINEPREFIX"
    echo "No Wine prefix holds the simulator: using the demo prefix $WINEPREFIX"
  fi
fi
[ -n "${WINEPREFIX:-}" ] && echo "Wine prefix: $WINEPREFIX"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  ./build/voltisk-cli info || true
  echo
  echo "No display: the installation's facts are shown above. To see the window, run this"
  echo "command from a desktop session, or under a virtual display: xvfb-run -a ./scripts/run.sh"
  exit 0
fi
exec ./build/app/gui/voltisk
