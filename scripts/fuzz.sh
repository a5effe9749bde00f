#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) and runs each for
# SECONDS (default 10) from the committed seed corpus.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# New inputs the fuzzer finds go to build-fuzz/corpus/TARGET (the committed corpus is not
# touched); an input that breaks a target is saved as build-fuzz/artifacts/TARGET/crash-* and the
# run fails. Copy such an input into tests/fuzz/regressions/TARGET once the fault is mended: the
# ordinary tests replay every file there.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is not installed; nothing fuzzed" >&2
  exit 0
fi
targets=("$@")
# every target tests/fuzz/CMakeLists.txt names
[ ${#targets[@]} -gt 0 ] ||
  read -r -a targets <<<"$(sed -n 's/^set(VOLTISK_FUZZ_TARGETS \(.*\))$/\1/p' tests/fuzz/CMakeLists.txt)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVOLTISK_FUZZ=ON -DVOLTISK_WINDOW=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}" >/dev/null
export ASAN_OPTIONS=detect_leaks=0
# One target: its outcome in build-fuzz/outcome-TARGET, its last lines there too on a failure.
fuzz() {
  local t=$1
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/artifacts/$t"
  local log="build-fuzz/fuzz-$t.log" outcome="build-fuzz/outcome-$t"
  # -timeout: one input taking longer than that is a hang; -rss_limit_mb: memory beyond that is
  # exhaustion; both are failures
  if build-fuzz/tests/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="build-fuzz/artifacts/$t/" "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" \
      >"$log" 2>&1; then
    echo "fuzz $t: $(grep -Eo 'Done [0-9]+ runs' "$log" | grep -Eo '[0-9]+') runs, no failure" >"$outcome"
  else
    { echo "fuzz $t: FAILED (see $log)"; tail -n 30 "$log"; } >"$outcome"
  fi
}
# as many targets at once as there are processors, each for its full time
parallel=$(nproc)
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  fuzz "$t" &
done
wait
status=0
for t in "${targets[@]}"; do
  cat "build-fuzz/outcome-$t"
  grep -q "^fuzz $t: FAILED" "build-fuzz/outcome-$t" && status=1
done
exit $status
