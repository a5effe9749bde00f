#!/usr/bin/env bash
# Sets up, builds and runs Voltisk on a Wine prefix: $WINEPREFIX, else ~/.wine when it holds
# the simulator's settings, else a generated demo prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOLTISK_TESTS=OFF >/dev/null
cmake --build build

if [ -z "${WINEPREFIX:-}" ]; then
  if [ -f "$HOME/.wine/user.reg" ] && grep -q '^\[Software\\\\Condor2\]' "$HOME/.wine/user.reg"; then
    export WINEPREFIX="$HOME/.wine"
  else
    export WINEPREFIX="$PWD/demo-prefix"
    rm -rf "$WINEPREFIX"
    ./build/voltisk-demo-prefix "$WINEPREFIX"
    echo "No simulator found in ~/.wine: using the demo prefix $WINEPREFIX"
  fi
fi
echo "Wine prefix: $WINEPREFIX"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  ./build/voltisk-cli info || true
  echo
  echo "No display: the installation's facts are shown above. To see the window, run this"
  echo "command from a desktop session, or under a virtual display: xvfb-run -a ./scripts/run.sh"
  exit 0
fi
exec ./build/app/gui/voltisk
