#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs one or both for a given time.
#   tools/fuzz.sh [program|keys|images|dats|kept_facts|both|all] [seconds]   default: both, 60 s
# (both: program and keys; all: the five)
# Each target runs as one job (-jobs=1); two targets run side by side. The
# growing corpus lives in build-fuzz/corpus/TARGET (seeded from
# fuzz/corpus/TARGET), crash inputs land in build-fuzz/crashes/TARGET, and
# the log of each run in build-fuzz/logs/TARGET/fuzz-0.log.
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-both}
seconds=${2:-60}
BUILD=${FUZZ_BUILD:-build-fuzz}

case $which in
  program | keys | images | dats | kept_facts) targets=("$which") ;;
  both) targets=(program keys) ;;
  all) targets=(program keys images dats kept_facts) ;;
  *) echo "usage: tools/fuzz.sh [program|keys|images|dats|kept_facts|both|all] [seconds]" >&2; exit 2 ;;
esac

bash tools/ensure-deps.sh fuzz

cmake -S . -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQVR_FUZZ=ON -DQVR_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target "${targets[@]/#/qvr_fuzz_}" >/dev/null

declare -A max_len=([program]=8192 [keys]=1024 [images]=65536 [dats]=16384 [kept_facts]=4096)
pids=()
for t in "${targets[@]}"; do
  corpus="$BUILD/corpus/$t"
  crashes="$BUILD/crashes/$t"
  logs="$BUILD/logs/$t"
  mkdir -p "$corpus" "$crashes" "$logs"
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="$PWD/fuzz/$t.dict")
  echo "fuzzing $t for $seconds s (log: $logs/fuzz-0.log)"
  (
    cd "$logs"
    ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      "$OLDPWD/$BUILD/fuzz/qvr_fuzz_$t" -jobs=1 -workers=1 -max_total_time="$seconds" \
      -max_len="${max_len[$t]}" -timeout=10 -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="$OLDPWD/$crashes/" "$OLDPWD/$corpus" "$OLDPWD/fuzz/corpus/$t" >/dev/null 2>&1
  ) &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done

for t in "${targets[@]}"; do
  log="$BUILD/logs/$t/fuzz-0.log"
  echo "== $t"
  grep -E '^#[0-9]+' "$log" | tail -1 || true
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
  found=$(find "$BUILD/crashes/$t" -type f | wc -l)
  echo "crash, leak and timeout inputs in $BUILD/crashes/$t: $found"
  [ "$found" = 0 ] || status=1
done
exit $status
