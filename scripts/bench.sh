#!/usr/bin/env bash
# Builds the benchmarks in the normal build (build/default), makes the large sample
# database once (build/bench-data/large.db, a million parts and 100,000 vendors, kept for
# later runs) and the normal one, runs every benchmark program, each in a process of its
# own, and prints one table of figures and ratios. The programs' JSON output stays in
# build/bench-data/results.
#   scripts/bench.sh              everything
#   scripts/bench.sh FILTER       only the benchmarks whose names match FILTER (a regex)
set -euo pipefail
cd "$(dirname "$0")/.."
filter="${1:-}"

scripts/setup.sh
# Qt SQL's SQLite driver, wanted by the Qt model comparison only.
if ! dpkg-query -W -f='${Status}' libqt6sql6-sqlite 2>/dev/null | grep -q "install ok installed"; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends libqt6sql6-sqlite
  else
    echo "libqt6sql6-sqlite is missing: the Qt model comparison will report an error" >&2
  fi
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

cmake --preset default >/dev/null
cmake --build --preset default --target quaerix_sampledb bench/all -j "$(nproc)"

data=build/bench-data
results="$data/results"
mkdir -p "$data"
rm -rf "$results"
mkdir -p "$results"
builder=build/default/demo/sampledb/quaerix_sampledb
if [ ! -s "$data/large.db" ]; then
  echo "Making the large sample database (once)..."
  "$builder" "$data/large.db.new" --large
  mv "$data/large.db.new" "$data/large.db"
fi
if [ ! -s "$data/normal.db" ]; then
  "$builder" "$data/normal.db.new"
  mv "$data/normal.db.new" "$data/normal.db"
fi
export QUAERIX_BENCH_DB="$PWD/$data/large.db"
export QUAERIX_BENCH_TMP="$PWD/$data"

# Each program in turn, repeated and interleaved so that a passing load on the machine
# weighs on both sides of a comparison alike; the report takes the fastest repetition.
run() {
  local program=$1 out=$2
  shift 2
  local args=(--benchmark_out="$out" --benchmark_out_format=json --benchmark_repetitions=5
              --benchmark_enable_random_interleaving=true)
  [ -n "$filter" ] && args+=(--benchmark_filter="$filter")
  echo "running $(basename "$program")"
  if ! "$program" "${args[@]}" "$@" >"${out%.json}.log" 2>&1; then
    tail -20 "${out%.json}.log" >&2
    echo "$(basename "$program") failed; its output is in ${out%.json}.log" >&2
    return 1
  fi
}

for program in build/default/bench/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name=$(basename "$program")
  run "$program" "$results/$name.json"
done
# The grids once more on the small sample, to show their memory does not follow the table.
for name in quaerix_bench_grid quaerix_bench_qt_model; do
  program="build/default/bench/$name"
  [ -x "$program" ] || continue
  QUAERIX_BENCH_DB="$PWD/$data/normal.db" run "$program" "$results/$name.normal.json"
done

echo
python3 bench/bench_report.py "$results"
