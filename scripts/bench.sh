#!/usr/bin/env bash
# Benchmarks (not tests): each operation beside a reference, run alternately, medians and ratios.
#   scripts/bench.sh            all of them
#   scripts/bench.sh startup    the window's start-up against a bare Qt window
#   scripts/bench.sh disk       catalogue and verification of voltisk-cli
#   scripts/bench.sh registry   info on a prefix whose system.reg holds 30 MB, beside the demo prefix
#   scripts/bench.sh window     how long the window takes to answer while long actions run
#   scripts/bench.sh report     the report pane taking a 300 000-line report
#   scripts/bench.sh actions    the window's answers during each action, 100 landscapes
#   scripts/bench.sh content    content checks and release manifests
#   scripts/bench.sh condor3    content checks of a Condor 3 landscape of 1.1 GB beside cat (makes it once)
#   scripts/bench.sh million    the companion on a million files beside gdu and du -sb (makes 4 GB once)
#   scripts/bench.sh explore    the window's Explore on 100 landscapes of real size (links the million's)
# VOLTISK_BENCH_RUNS sets the number of runs of each (7); VOLTISK_BENCH_BUILD names another build
# folder to measure instead of this tree's (to compare with an earlier version);
# VOLTISK_BENCH_BASELINE names a build folder measured side by side with it in the window rows.
# Builds a Release tree in build-bench and works in a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${VOLTISK_BENCH_RUNS:-7}
what=${1:-all}

./scripts/setup.sh
for p in python3-xlib gdu; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    { [ "$(id -u)" -eq 0 ] || sudo=sudo; ${sudo:-} env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$p" >/dev/null; }
done
if [ -n "${VOLTISK_BENCH_BUILD:-}" ]; then
  bin=$(cd "$VOLTISK_BENCH_BUILD" && pwd)
else
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOLTISK_TESTS=OFF >/dev/null
  cmake --build build-bench >/dev/null
  bin=$root/build-bench
fi

# VOLTISK_BENCH_CPUS (a processor list for taskset, "0,1") runs the window and the companion on
# those processors alone, to measure as on a machine of two cores.
pin=()
[ -n "${VOLTISK_BENCH_CPUS:-}" ] && pin=(taskset -c "$VOLTISK_BENCH_CPUS")

# the builds measured: this one, and the baseline beside it where one is named
builds=("$bin")
[ -n "${VOLTISK_BENCH_BASELINE:-}" ] && builds+=("$(cd "$VOLTISK_BENCH_BASELINE" && pwd)")

work=$(mktemp -d)
trap '[ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT


# milliseconds one command takes, whatever its exit status (a verification with findings exits 3)
ms() { local s e; s=$(date +%s%N); "$@" >/dev/null 2>&1 || true; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }
can_drop=""
if [ -w /proc/sys/vm/drop_caches ] && sync && echo 3 >/proc/sys/vm/drop_caches 2>/dev/null; then can_drop=1; fi
cold() { sync; echo 3 >/proc/sys/vm/drop_caches; "$@"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
row() { printf '| %s | %s | %s | %s |\n' "$1" "$2" "$3" "$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.2f", a / b }')"; }

# an X server of its own for the window's measurements
start_xvfb() {
  Xvfb ":$1" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=":$1"
  sleep 1
}
stop_xvfb() { kill "$xvfb"; xvfb=""; }

# From the result lines in FILE (scripts/responsiveness.py's, the report tool's): the median of a
# field, and the largest ping.
field_of() { sed -n "s/.*$2=\([0-9]*\).*/\1/p" "$1" | median; }
largest_ping() { sed -n "s/.*ping_longest_ms=\([0-9]*\).*/\1/p" "$1" | sort -n | tail -n 1; }

# The window's answers during each ACTION on the prefix PREFIX, $runs runs of each build
# alternately: a row per action and build (the longest unanswered ping, median and largest, the
# longest tick gap, the action's time).
ping_rows() {
  local prefix=$1 action k f
  shift
  echo "| action | build | longest unanswered ping, median (largest) (ms) | longest tick gap (ms) | action (ms) |"
  echo "|---|---|---|---|---|"
  for action in "$@"; do
    for k in "${!builds[@]}"; do : >"$work/$action.$k"; done
    for _ in $(seq "$runs"); do
      for k in "${!builds[@]}"; do
        WINEPREFIX=$prefix VOLTISK_EXPORT_DIR='C:\' "${pin[@]}" scripts/responsiveness.py \
          "${builds[$k]}/app/gui/voltisk-responsiveness" "$action" >>"$work/$action.$k"
      done
    done
    for k in "${!builds[@]}"; do
      f=$work/$action.$k
      printf '| %s | %s | %s (%s) | %s | %s |\n' "$action" "${builds[$k]}" "$(field_of "$f" ping_longest_ms)" \
        "$(largest_ping "$f")" "$(field_of "$f" longest_tick_gap_ms)" "$(field_of "$f" action_ms)"
    done
  done
}

# A prefix of real size: the demo installation with a system.reg of 30 MB, as pilots' prefixes
# reach with the programs they install. Where Wine is here, Wine writes it: a fresh prefix, the
# demo's keys and generated ones (classes, interfaces, vendors' keys) imported with its regedit.
# Without Wine, the same keys are written in the order Wine writes them.
real_prefix() {
  local p=$1 size=${2:-30000000}
  [ -f "$p/system.reg" ] && return 0 # made already
  "$bin/voltisk-demo-prefix" "$p" >/dev/null
  python3 - "$p/system.reg" "$work/keys.reg" "$size" <<'PY'
import random, re, sys
demo, out, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
random.seed(41)
# the demo's own keys, then keys like those installers write, until the file is as large as asked
keys = []
name = None
for line in open(demo, encoding="utf-8"):
    line = line.rstrip("\n")
    m = re.match(r"^\[(.*)\] \d+$", line)
    if m:
        name = m.group(1).replace("\\\\", "\\")
        keys.append((name, []))
    elif name and (line.startswith("@=") or line.startswith('"')):
        keys[-1][1].append(line)
vendors = ["Adobe", "Microsoft", "Mozilla", "Valve", "Google", "_Temp", "Zeta", "GNU", "7-Zip", "DirectX",
           "Khronos", "Intel", "NVIDIA Corporation", "Classes\\CLSID", "Classes\\Interface", "Classes\\TypeLib"]
total, n = 0, 0
while total < size * 0.97:
    guid = "{%08X-%04X-%04X-%04X-%012X}" % tuple(random.getrandbits(b) for b in (32, 16, 16, 16, 48))
    values = ['@="Generated entry %d"' % n, '"ThreadingModel"="Both"',
              '"Path"="C:\\\\Program Files\\\\Vendor %d\\\\lib%d.dll"' % (n % 97, n), '"Flags"=dword:%08x' % n]
    if n % 5 == 0:
        values.append('"Blob"=hex:' + ",".join("%02x" % random.getrandbits(8) for _ in range(60)))
    keys.append(("Software\\%s\\%s" % (random.choice(vendors), guid), values))
    total += 110 + sum(len(v) for v in values)
    n += 1
with open(out, "w", encoding="utf-16") as f:
    f.write("Windows Registry Editor Version 5.00\r\n")
    for key, values in keys:
        f.write("\r\n[HKEY_LOCAL_MACHINE\\%s]\r\n" % key + "".join(v + "\r\n" for v in values))
# without Wine: the same keys in its order (depth first, names folded down), as a Wine prefix holds them
def order(item):
    return [part.lower() for part in item[0].split("\\")]
with open(demo + ".sorted", "w", encoding="utf-8") as f:
    f.write("WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n")
    for key, values in sorted(keys, key=order):
        f.write("\n[%s] 1700000000\n#time=1d9a0b0c0d0e0f0\n" % key.replace("\\", "\\\\") + "".join(v + "\n" for v in values))
PY
  if command -v wineboot >/dev/null && WINEPREFIX="$work/wine" WINEDEBUG=-all timeout 300 wineboot -i >/dev/null 2>&1 &&
    WINEPREFIX="$work/wine" WINEDEBUG=-all timeout 600 wine regedit /S "$work/keys.reg" >/dev/null 2>&1 &&
    WINEPREFIX="$work/wine" wineserver -w && [ -s "$work/wine/system.reg" ]; then
    cp "$work/wine/system.reg" "$p/system.reg"
    echo "written by Wine" >"$p/.registry"
  else
    mv "$p/system.reg.sorted" "$p/system.reg"
    echo "written in Wine's order" >"$p/.registry"
  fi
  rm -f "$p/system.reg.sorted" "$work/keys.reg"
}

if [ "$what" = all ] || [ "$what" = startup ]; then
  start_xvfb 97
  real_prefix "$work/real"
  "$bin/voltisk-demo-prefix" "$work/small" >/dev/null
  : >"$work/bare" ; : >"$work/small.t" ; : >"$work/real.t"
  for _ in $(seq "$runs"); do
    scripts/time-to-window.py "$bin/app/gui/voltisk-bare-window" >>"$work/bare"
    WINEPREFIX=$work/small scripts/time-to-window.py "$bin/app/gui/voltisk" >>"$work/small.t"
    WINEPREFIX=$work/real scripts/time-to-window.py "$bin/app/gui/voltisk" >>"$work/real.t"
  done
  bare=$(median <"$work/bare")
  echo "Start-up to the mapped window, median of $runs launches (ms); system.reg $(stat -c %s "$work/real/system.reg") bytes ($(cat "$work/real/.registry"))"
  echo "| operation | Voltisk | reference | ratio |"
  echo "|---|---|---|---|"
  row "window, demo prefix (vs bare Qt window)" "$(median <"$work/small.t")" "$bare"
  row "window, real-size prefix (vs bare Qt window)" "$(median <"$work/real.t")" "$bare"
  stop_xvfb
fi

# An installation of real size: the demo one plus COUNT (20) landscapes of 60 x 60 tiles
# (textures, forest maps and height maps) with 1 000 object files each: 236 000 files for 20.
# Made once: a folder that holds the stamp of a finished run is reused as it is.
big_installation() {
  local p=$1 count=${2:-20}
  [ -f "$p/.generated-$count" ] && return 0
  rm -rf "$p"
  "$bin/voltisk-demo-prefix" "$p" >/dev/null
  scripts/landscapes.py "$p/drive_c/Condor2/Landscapes" 'Big%02d' "$count" 60 --tiles --objects 1000 \
    --version '1.{n}'
  : >"$p/.generated-$count"
}

if [ "$what" = all ] || [ "$what" = window ]; then
  start_xvfb 96
  big_installation "$work/big"
  echo
  echo "The window while it works, on $(find "$work/big/drive_c" -type f | wc -l) files, median of $runs runs (warm caches)"
  ping_rows "$work/big" disks directories explore verify
  stop_xvfb
fi

# The window's answers during each of its actions on the demo installation with 100 more
# landscapes like its AA3 (as many as pilots keep), this build and the baseline alternately:
# the median and the largest of the longest unanswered pings, the longest tick gap, the action.
if [ "$what" = all ] || [ "$what" = actions ]; then
  start_xvfb 94
  "$bin/voltisk-demo-prefix" "$work/many" >/dev/null
  scenes=$work/many/drive_c/Condor2/Landscapes
  for n in $(seq -w 1 100); do
    cp -r "$scenes/AA3" "$scenes/L$n"
    mv "$scenes/L$n/AA3.ini" "$scenes/L$n/L$n.ini"
  done
  echo
  echo "The window's actions on $(ls "$scenes" | wc -l) landscapes${VOLTISK_BENCH_CPUS:+, on processors $VOLTISK_BENCH_CPUS alone}, $runs runs each"
  ping_rows "$work/many" explore disks directories verify verify-content export plan
  stop_xvfb
fi

# A report of 300 000 lines: the pane alone taking them in the runner's batches (a flush at the
# start and at the end of the report cost the same), then the window verifying ten landscapes of
# 100 x 100 tiles whose tiles are all missing, at Maximum, beside the same verification by the
# companion into /dev/null: the worker's own time.
grid_landscapes() {
  local p=$1
  [ -f "$p/.grids" ] && return 0
  "$bin/voltisk-demo-prefix" "$p" >/dev/null
  # 6400 x 6400 1-bit map images: 100 x 100 tiles
  scripts/landscapes.py "$p/drive_c/Condor2/Landscapes" 'Grid%d' 10 100
  # the window verifies the landscapes ticked: all of them, the demo's own put away
  for l in "$p"/drive_c/Condor2/Landscapes/*; do
    case $(basename "$l") in Grid*) ;; *) mv "$l" "$p/drive_c/away-$(basename "$l")" ;; esac
  done
  : >"$p/.grids"
}

if [ "$what" = all ] || [ "$what" = report ]; then
  start_xvfb 95
  : >"$work/report"
  for _ in $(seq "$runs"); do "${pin[@]}" "$bin/app/gui/voltisk-report-pane" 300000 2>/dev/null >>"$work/report"; done
  echo
  echo "The report pane taking 300 000 lines in the runner's batches of 500${VOLTISK_BENCH_CPUS:+, on processors $VOLTISK_BENCH_CPUS}, median of $runs runs"
  echo "| longest flush with its frame (ms) | a flush of the first 10 000 lines (µs) | of the last 10 000 (µs) | whole report (ms) | its lines' appends alone (ms) | F2 on it, then Escape after a word typed (ms) |"
  echo "|---|---|---|---|---|---|"
  f=$work/report
  printf '| %s | %s | %s | %s | %s | %s / %s |\n' "$(field_of "$f" longest_flush_ms)" "$(field_of "$f" first_flushes_us)" \
    "$(field_of "$f" last_flushes_us)" "$(field_of "$f" total_ms)" "$(field_of "$f" appends_ms)" \
    "$(field_of "$f" editing_ms)" "$(field_of "$f" reading_ms)"
  grid_landscapes "$work/grids"
  echo
  echo "The window verifying ten landscapes of 100 x 100 tiles, all missing, at Maximum ($(WINEPREFIX=$work/grids "$bin/voltisk-cli" verify --level 3 --all 2>/dev/null | wc -l) report lines), $runs runs"
  echo "| build | longest unanswered ping, median (largest) (ms) | longest tick gap (ms) | action (ms) | the companion's verification (ms) | ratio |"
  echo "|---|---|---|---|---|---|"
  for k in "${!builds[@]}"; do : >"$work/grids.$k"; : >"$work/cli.$k"; done
  for _ in $(seq "$runs"); do
    for k in "${!builds[@]}"; do
      WINEPREFIX=$work/grids "${pin[@]}" scripts/responsiveness.py "${builds[$k]}/app/gui/voltisk-responsiveness" verify \
        >>"$work/grids.$k"
      WINEPREFIX=$work/grids ms "${pin[@]}" "${builds[$k]}/voltisk-cli" verify --level 3 --all >>"$work/cli.$k"
    done
  done
  for k in "${!builds[@]}"; do
    f=$work/grids.$k
    a=$(field_of "$f" action_ms); c=$(median <"$work/cli.$k")
    printf '| %s | %s (%s) | %s | %s | %s | %s |\n' "${builds[$k]}" "$(field_of "$f" ping_longest_ms)" \
      "$(largest_ping "$f")" "$(field_of "$f" longest_tick_gap_ms)" "$a" "$c" \
      "$(awk -v a="$a" -v b="$c" 'BEGIN { printf "%.2f", a / b }')"
  done
  stop_xvfb
fi

if [ "$what" = all ] || [ "$what" = disk ]; then
  cli=$bin/voltisk-cli
  p=$work/disk
  "$bin/voltisk-demo-prefix" "$p" >/dev/null
  install=$p/drive_c/Condor2
  # a 200 000-file landscape in 2 000 folders, and a 100 x 100-tile one whose tiles are all missing
  scripts/landscapes.py "$install/Landscapes" Grid 1 100
  python3 - "$install/Landscapes" <<'PY'
import os, sys
root = sys.argv[1]
big = os.path.join(root, "Big")
for d in range(2000):
    folder = os.path.join(big, "Textures" if d == 0 else "F%04d" % d)
    os.makedirs(folder, exist_ok=True)
    for f in range(100):
        with open(os.path.join(folder, "t%03d.dds" % f), "wb") as out:
            out.write(b"x" * (f % 7 + 1))
PY
  echo
  echo "voltisk-cli on a 200 000-file landscape and a 100 x 100 tile grid, median of $runs runs (ms)"
  echo "| operation | Voltisk | reference | ratio |"
  echo "|---|---|---|---|"
  export WINEPREFIX=$p
  for mode in warm cold; do
    [ $mode = cold ] && [ -z "$can_drop" ] && { echo "| (cold runs need a writable /proc/sys/vm/drop_caches) | | | |"; continue; }
    run() { if [ $mode = cold ]; then cold "$@"; else "$@"; fi; }
    : >"$work/a"; : >"$work/b"
    for _ in $(seq "$runs"); do
      run ms "$cli" landscapes >>"$work/a"
      run ms du -sb "$install/Landscapes" >>"$work/b"
    done
    row "catalogue (landscapes), $mode (vs du -sb)" "$(median <"$work/a")" "$(median <"$work/b")"
  done
  # verifying one small landscape must not depend on the others
  : >"$work/a"; : >"$work/b"
  for _ in $(seq "$runs"); do
    ms "$cli" verify --level 3 AA3 >>"$work/a"
    mv "$install/Landscapes/Big" "$work/Big"
    ms "$cli" verify --level 3 AA3 >>"$work/b"
    mv "$work/Big" "$install/Landscapes/Big"
  done
  row "verify --level 3 AA3, Big installed (vs Big absent)" "$(median <"$work/a")" "$(median <"$work/b")"
  : >"$work/a"; : >"$work/b"
  for _ in $(seq "$runs"); do
    ms "$cli" verify --level 3 Grid >>"$work/a"
    ms find "$install/Landscapes/Grid" >>"$work/b"
  done
  row "verify --level 3 Grid, 100 x 100 missing tiles (vs find of it)" "$(median <"$work/a")" "$(median <"$work/b")"
  if command -v strace >/dev/null; then
    strace -f -c -o "$work/strace" -e trace=newfstatat,statx,stat,lstat,fstat,access "$cli" verify --level 3 Grid \
      >/dev/null 2>&1 || true
    calls=$(awk '/total/ { print $4 }' "$work/strace")
    echo "| file-status calls of verify --level 3 Grid (10 000 tiles in 3 sets) | $calls | | |"
  fi
fi

# The start-up's registry reading: `info` on a prefix whose system.reg holds 30 MB against the
# demo prefix (a few hundred bytes), alternately, 0.1 ms apart; the baseline build beside it.
if [ "$what" = all ] || [ "$what" = registry ]; then
  real_prefix "$work/real"
  "$bin/voltisk-demo-prefix" "$work/small" >/dev/null 2>&1 || true
  tenths() { local s e; s=$(date +%s%N); "$@" >/dev/null 2>&1 || true; e=$(date +%s%N); echo $(( (e - s) / 100000 )); }
  echo
  echo "voltisk-cli info, system.reg $(stat -c %s "$work/real/system.reg") bytes ($(cat "$work/real/.registry")) against the demo prefix, median of $((runs * 3)) runs (ms)"
  echo "| build | 30 MB system.reg | demo prefix | ratio |"
  echo "|---|---|---|---|"
  for build in "${builds[@]}"; do
    : >"$work/a"; : >"$work/b"
    for _ in $(seq $((runs * 3))); do
      WINEPREFIX=$work/real tenths "$build/voltisk-cli" info >>"$work/a"
      WINEPREFIX=$work/small tenths "$build/voltisk-cli" info >>"$work/b"
    done
    a=$(median <"$work/a"); b=$(median <"$work/b")
    printf '| %s | %s | %s | %s |\n' "$build" "$(awk -v v="$a" 'BEGIN { printf "%.1f", v / 10 }')" \
      "$(awk -v v="$b" 'BEGIN { printf "%.1f", v / 10 }')" "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')"
  done
fi

if [ "$what" = all ] || [ "$what" = content ]; then
  cli=$bin/voltisk-cli
  big_installation "$work/big"
  echo
  echo "Content checks and manifests, median of $runs runs (ms)"
  echo "| operation | Voltisk | reference | ratio |"
  echo "|---|---|---|---|"
  export WINEPREFIX=$work/big
  : >"$work/a"; : >"$work/b"
  for _ in $(seq "$runs"); do
    ms "$cli" verify --level 3 --content --all >>"$work/a"
    ms "$cli" verify --level 3 --all >>"$work/b"
  done
  row "verify --level 3 --content --all, $(find "$work/big/drive_c" -type f | wc -l) files (vs without --content)" \
    "$(median <"$work/a")" "$(median <"$work/b")"
  # a landscape of 2 GiB: 1 024 files of 2 MiB
  huge=$work/big/drive_c/Condor2/Landscapes/Huge
  mkdir -p "$huge/Textures"
  printf '[General]\nVersion=1\n' >"$huge/Huge.ini"
  for i in $(seq 0 1023); do head -c $((2 << 20)) /dev/urandom >"$huge/Textures/t$i.dds"; done
  sums() { find "$huge" -type f -print0 | xargs -0 sha256sum; }
  cats() { find "$huge" -type f -print0 | xargs -0 cat >/dev/null; }
  "$cli" manifest Huge >/dev/null # warm
  : >"$work/a"; : >"$work/b"
  for _ in $(seq "$runs"); do
    ms "$cli" manifest Huge >>"$work/a"
    ms sums >>"$work/b"
  done
  row "manifest of 2 GiB, warm (vs find | xargs sha256sum)" "$(median <"$work/a")" "$(median <"$work/b")"
  if [ -n "${can_drop:-}" ]; then
    : >"$work/a"; : >"$work/b"
    for _ in $(seq "$runs"); do
      cold ms "$cli" manifest Huge >>"$work/a"
      cold ms cats >>"$work/b"
    done
    row "manifest of 2 GiB, cold (vs find | xargs cat)" "$(median <"$work/a")" "$(median <"$work/b")"
  else
    echo "| (cold runs need a writable /proc/sys/vm/drop_caches) | | | |"
  fi
  rm -rf "$huge"
fi

# A Condor 3 landscape of real sizes: 19 x 19 tiles, 2048-pixel DXT1 textures, 74 498-byte .tr3,
# 262 144-byte .for, a .tr3f on every eighth tile and autogen on every fourth, 1.1 GB in all,
# made once into VOLTISK_BENCH_DATA3 (build-bench/condor3). The content checks read the height
# and forest maps and the autogen files whole and the textures' headers, each file once: they are
# paired in the same run with cat of those files and head of the textures' first 148 bytes, warm
# and, as root, with the page cache dropped before each; the verification without content checks
# is paired with each build's own.
if [ "$what" = all ] || [ "$what" = condor3 ]; then
  data=${VOLTISK_BENCH_DATA3:-$root/build-bench/condor3}
  if [ ! -f "$data/.generated" ]; then
    rm -rf "$data"
    "$bin/voltisk-demo-prefix" --condor3 "$data" >/dev/null
    scripts/condor3-landscape.py "$data/drive_c/Condor3/Landscapes" Real3 19
    : >"$data/.generated"
  fi
  export WINEPREFIX=$data
  land=$data/drive_c/Condor3/Landscapes/Real3
  same_reads() {
    find "$land/HeightMaps" "$land/ForestMaps" "$land/Autogen" -type f -print0 | xargs -0 cat >/dev/null
    cat "$land"/Real3.{air,aha,tha,fha,oha,ini} >/dev/null
    find "$land/Textures" -type f -print0 | xargs -0 head -q -c 148 >/dev/null
  }
  echo
  echo "A Condor 3 landscape of $(du -sh "$land" | cut -f1) ($(find "$land" -type f | wc -l) files), medians of $runs runs (ms)"
  echo "| operation | cache | Voltisk | reference | ratio |"
  echo "|---|---|---|---|---|"
  for mode in warm cold; do
    if [ $mode = cold ] && [ -z "$can_drop" ]; then
      echo "| (cold runs need root to write /proc/sys/vm/drop_caches) | | | | |"
      continue
    fi
    run() { if [ $mode = cold ]; then cold ms "$@"; else ms "$@"; fi; }
    for build in "${builds[@]}"; do
      : >"$work/a"; : >"$work/b"; : >"$work/c"
      [ $mode = warm ] && { "$build/voltisk-cli" verify --level 3 --content Real3 >/dev/null 2>&1 || true; same_reads; }
      for _ in $(seq "$runs"); do
        run "$build/voltisk-cli" verify --level 3 --content Real3 >>"$work/a"
        run same_reads >>"$work/b"
        run "$build/voltisk-cli" verify --level 3 Real3 >>"$work/c"
      done
      printf '| %s: `verify --level 3 --content Real3` (vs cat of what it reads) | %s | %s | %s | %s |\n' "$build" $mode \
        "$(median <"$work/a")" "$(median <"$work/b")" \
        "$(awk -v a="$(median <"$work/a")" -v b="$(median <"$work/b")" 'BEGIN { printf "%.2f", a / b }')"
      printf '| %s: `verify --level 3 Real3` | %s | %s | | |\n' "$build" $mode "$(median <"$work/c")"
    done
  done
fi

# A pilot's installation of about a million files: 85 landscapes of 60 x 60 tiles with their
# three tile sets and 1 000 object files each. Made once into VOLTISK_BENCH_DATA (build-bench/
# million, 4 GB of disk) and reused. Each command is paired in the same run with gdu (which walks
# folders in parallel) and `du -sb` of the installation, all on the same processors (taskset):
# four of them, all of them, one; warm and, as root, with the page cache dropped before each.
if [ "$what" = all ] || [ "$what" = million ]; then
  cli=$bin/voltisk-cli
  data=${VOLTISK_BENCH_DATA:-$root/build-bench/million}
  mruns=${VOLTISK_BENCH_MILLION_RUNS:-3}
  big_installation "$data" 85
  install=$data/drive_c/Condor2
  export WINEPREFIX=$data
  cpus=$(nproc)
  echo
  echo "voltisk-cli on $(find "$install" -type f | wc -l) files (85 landscapes of 60 x 60 tiles), medians of $mruns runs"
  echo "| command | cache | processors | Voltisk (ms) | gdu -n -p -s (ms) | du -sb (ms) | × gdu | × du | peak memory (MB) |"
  echo "|---|---|---|---|---|---|---|---|---|"
  drop() { [ "$1" = cold ] && { sync; echo 3 >/proc/sys/vm/drop_caches; }; true; }
  for mode in warm cold; do
    if [ $mode = cold ] && [ -z "$can_drop" ]; then
      echo "| (cold runs need root to write /proc/sys/vm/drop_caches) | | | | | | | | |"
      continue
    fi
    for set in "0-3" "0-$((cpus - 1))" "0"; do
      for cmd in "landscapes" "disks" "verify --level 3 --all"; do
        : >"$work/a"; : >"$work/g"; : >"$work/b"; : >"$work/m"
        [ $mode = warm ] && { "$cli" $cmd >/dev/null 2>&1 || true; du -sb "$install" >/dev/null; }
        for _ in $(seq "$mruns"); do
          drop $mode
          s=$(date +%s%N)
          /usr/bin/time -f %M -o "$work/rss" taskset -c "$set" "$cli" $cmd >/dev/null 2>&1 || true
          e=$(date +%s%N)
          echo $(( (e - s) / 1000000 )) >>"$work/a"
          tail -n 1 "$work/rss" >>"$work/m"
          drop $mode
          ms taskset -c "$set" gdu -n -p -s "$install" >>"$work/g"
          drop $mode
          ms taskset -c "$set" du -sb "$install" >>"$work/b"
        done
        a=$(median <"$work/a"); g=$(median <"$work/g"); b=$(median <"$work/b")
        printf '| `%s` | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$cmd" $mode \
          "$(taskset -c "$set" nproc)" "$a" "$g" "$b" \
          "$(awk -v a="$a" -v b="$g" 'BEGIN { printf "%.2f", a / b }')" \
          "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')" \
          "$(sort -n "$work/m" | tail -n 1 | awk '{ printf "%.1f", $1 / 1024 }')"
      done
    done
  done
  if command -v strace >/dev/null; then
    # what each file costs in system calls: one landscape, and the disks page over all of them
    n=$(find "$install/Landscapes/Big00" | wc -l)
    all=$(find "$install" | wc -l)
    count() {
      strace -f -c -o "$work/strace" \
        -e trace=newfstatat,statx,stat,lstat,fstat,access,lgetxattr,getxattr,openat "$cli" "$@" >/dev/null 2>&1 || true
      awk '$NF ~ /^(newfstatat|statx|stat|lstat|fstat|access)$/ { s += $4 } $NF ~ /getxattr$/ { x += $4 }
           $NF == "openat" { o += $4 } END { printf "%d file-status, %d attribute, %d open", s, x, o }' "$work/strace"
    }
    echo "| \`verify --level 3 Big00\` ($n entries) | $(count verify --level 3 Big00) | | | | |"
    echo "| \`disks\` ($all entries) | $(count disks) | | | | |"
  fi
fi

# "Explore" in the window on 100 landscapes of real size (60 x 60 tiles and 1 000 objects each,
# 1.2 million files): the million's 85 taken as hard links (no second copy) and 15 more made.
# The window's longest unanswered ping during each run.
if [ "$what" = all ] || [ "$what" = explore ]; then
  data=${VOLTISK_BENCH_DATA:-$root/build-bench/million}
  big_installation "$data" 85
  hundred=${VOLTISK_BENCH_EXPLORE_DATA:-$root/build-bench/explore100}
  if [ ! -f "$hundred/.generated-100" ]; then
    rm -rf "$hundred"
    cp -al "$data" "$hundred"
    scripts/landscapes.py "$hundred/drive_c/Condor2/Landscapes" 'Big%02d' 15 60 --tiles --objects 1000 \
      --version '1.{n}' --first 85
    : >"$hundred/.generated-100"
  fi
  start_xvfb 93
  echo
  echo "The window's Explore on $(find "$hundred/drive_c/Condor2/Landscapes" -mindepth 1 -maxdepth 1 -type d | wc -l) landscapes, $(find "$hundred/drive_c" -type f | wc -l) files, $runs runs${VOLTISK_BENCH_CPUS:+, on processors $VOLTISK_BENCH_CPUS alone}"
  ping_rows "$hundred" explore
  stop_xvfb
fi
