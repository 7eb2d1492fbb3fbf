#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz", clang) and runs every one of them at the same time,
# each for a bounded time, then reports executions, time and grown corpus size per target.
#
#   scripts/fuzz.sh                 every target, 600 seconds each
#   scripts/fuzz.sh 60              every target, 60 seconds each
#   scripts/fuzz.sh 60 jet_sql      only the named targets
#   scripts/fuzz.sh 0               every target over its seeds once, and no fuzzing: a quick,
#                                   repeatable check that the clang build works (CI runs it)
#   FUZZ_WORKERS=3 scripts/fuzz.sh  three fuzzing processes per target (libFuzzer's -fork)
#
# Fails when any target crashes, leaks, hangs on an input (FUZZ_TIMEOUT seconds, 10 by
# default), runs out of memory or a sanitizer reports anything. Findings are written to
# build/fuzz/artifacts/, the grown corpora to build/fuzz/corpus/ (the seeds stay in fuzz/corpus);
# a target with a dictionary in fuzz/dict/ fuzzes with it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-600}"
shift || true
all_targets=(filter_file jet_sql comma_text prop_text typed_values db_file)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
workers="${FUZZ_WORKERS:-1}"
timeout_per_input="${FUZZ_TIMEOUT:-10}"

scripts/setup.sh
# clang with libFuzzer and the sanitizer runtimes (Debian's clang pulls in libclang-rt).
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
  else
    echo "clang and libFuzzer are missing: sudo apt-get install clang libclang-rt-14-dev" >&2
    exit 1
  fi
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

out=build/fuzz
mkdir -p "$out/artifacts" "$out/logs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen

declare -A pids
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  mode=(-max_total_time="$seconds" "$out/corpus/$t")
  [ "$seconds" -eq 0 ] && mode=(-runs=0)
  [ "$workers" -gt 1 ] && [ "$seconds" -gt 0 ] && mode+=(-fork="$workers")
  # A target's dictionary of the names its input is made of.
  [ -f "fuzz/dict/$t.dict" ] && mode+=(-dict="fuzz/dict/$t.dict")
  "$out/fuzz/fuzz_$t" "${mode[@]}" "fuzz/corpus/$t" \
    -timeout="$timeout_per_input" -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/artifacts/$t-" \
    >"$out/logs/$t.log" 2>&1 &
  pids[$t]=$!
done

failed=0
printf '%-12s %6s %12s %10s %8s  %s\n' target status execs seconds corpus result
for t in "${targets[@]}"; do
  status=0
  wait "${pids[$t]}" || status=$?
  log="$out/logs/$t.log"
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  # In fork mode the last status line carries the count.
  [ -z "$execs" ] && execs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#' || true)
  time_s=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o 'in [0-9]*' | tr -d 'in ' || true)
  [ -z "$time_s" ] && time_s=$(grep -o 'time: [0-9]*s' "$log" | tail -1 | tr -dc '0-9' || true)
  result=ok
  if [ "$status" -ne 0 ] ||
    grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: ' "$log"; then
    result="FAILED (see $log)"
    failed=1
  fi
  corpus=$(find "$out/corpus/$t" -type f | wc -l)
  printf '%-12s %6s %12s %10s %8s  %s\n' "$t" "$status" "${execs:-?}" "${time_s:-?}" "$corpus" "$result"
done
exit "$failed"
