#!/usr/bin/env bash
# Benchmarks (not tests): each operation beside a reference, run alternately, medians and ratios.
#   scripts/bench.sh            all of them
#   scripts/bench.sh startup    the window's start-up against a bare Qt window
# Builds a Release tree in build-bench and works in a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${VOLTISK_BENCH_RUNS:-7}
what=${1:-all}

./scripts/setup.sh
for p in python3-xlib; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    { [ "$(id -u)" -eq 0 ] || sudo=sudo; ${sudo:-} env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$p" >/dev/null; }
done
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOLTISK_TESTS=OFF >/dev/null
cmake --build build-bench >/dev/null
bin=$root/build-bench

work=$(mktemp -d)
trap 'kill "${xvfb:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
row() { printf '| %s | %s | %s | %s |\n' "$1" "$2" "$3" "$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.2f", a / b }')"; }

# A prefix of real size: the demo installation with a registry as large as one Wine writes.
real_prefix() {
  local p=$1
  "$bin/voltisk-demo-prefix" "$p" >/dev/null
  if command -v wineboot >/dev/null && WINEPREFIX="$work/wine" WINEDEBUG=-all timeout 300 wineboot -i >/dev/null 2>&1 &&
    [ -s "$work/wine/system.reg" ]; then
    src="$work/wine/system.reg"
  else
    src=""
  fi
  # Wine's own keys (or generated ones of the same shape) until system.reg holds 2.2 MB
  python3 - "$p/system.reg" "$src" <<'PY'
import sys
target, source = sys.argv[1], sys.argv[2]
body = ""
if source:
    with open(source, encoding="utf-8", errors="surrogateescape") as f:
        body = f.read().split("\n", 1)[1]
n = 0
with open(target, "a", encoding="utf-8", errors="surrogateescape") as out:
    size = out.tell()
    while size < 2_200_000:
        if body:
            chunk = body.replace("[Software\\\\", "[Software\\\\Copy%d\\\\" % n) if n else body
        else:
            chunk = "".join('\n[Software\\\\Classes\\\\CLSID\\\\{%08X-0000-0000-C000-000000000046}] 1700000000\n'
                            '#time=1d9a0b0c0d0e0f0\n@="Generated class %d"\n"ThreadingModel"="Both"\n' % (n * 100 + i, i)
                            for i in range(100))
        out.write(chunk)
        size += len(chunk.encode("utf-8", "surrogateescape"))
        n += 1
PY
}

if [ "$what" = all ] || [ "$what" = startup ]; then
  Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:97
  sleep 1
  real_prefix "$work/real"
  "$bin/voltisk-demo-prefix" "$work/small" >/dev/null
  : >"$work/bare" ; : >"$work/small.t" ; : >"$work/real.t"
  for _ in $(seq "$runs"); do
    scripts/time-to-window.py "$bin/app/gui/voltisk-bare-window" >>"$work/bare"
    WINEPREFIX=$work/small scripts/time-to-window.py "$bin/app/gui/voltisk" >>"$work/small.t"
    WINEPREFIX=$work/real scripts/time-to-window.py "$bin/app/gui/voltisk" >>"$work/real.t"
  done
  bare=$(median <"$work/bare")
  echo "Start-up to the mapped window, median of $runs launches (ms); system.reg $(stat -c %s "$work/real/system.reg") bytes"
  echo "| operation | Voltisk | reference | ratio |"
  echo "|---|---|---|---|"
  row "window, demo prefix (vs bare Qt window)" "$(median <"$work/small.t")" "$bare"
  row "window, real-size prefix (vs bare Qt window)" "$(median <"$work/real.t")" "$bare"
  kill "$xvfb"; xvfb=""
fi
