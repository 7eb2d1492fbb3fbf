#!/usr/bin/env bash
# Builds the benchmarks in the normal build (build/default), makes the sample databases
# (build/bench-data: large.db with a million parts and 100,000 vendors, medium.db with
# 100,000 parts, normal.db, and huge.db with ten million parts for the list of suggestions;
# under a minute, made again every run so that they follow the builder) and the same large sample on a throwaway PostgreSQL server of its own, runs
# every benchmark program, each in a process of its own, then counts each benchmark's
# instructions per iteration under callgrind, and prints one table of times,
# instruction counts and ratios. The programs' JSON output and the counts stay in
# build/bench-data/results.
#   scripts/bench.sh              everything
#   scripts/bench.sh FILTER       only the benchmarks whose names match FILTER (a regex)
set -euo pipefail
cd "$(dirname "$0")/.."
filter="${1:-}"

scripts/setup.sh
# Qt SQL's SQLite and PostgreSQL drivers, wanted by the Qt model comparisons only.
for driver in libqt6sql6-sqlite libqt6sql6-psql; do
  if ! dpkg-query -W -f='${Status}' "$driver" 2>/dev/null | grep -q "install ok installed"; then
    if [ "$(id -u)" -eq 0 ]; then
      export DEBIAN_FRONTEND=noninteractive
      apt-get update -qq
      apt-get install -y -qq --no-install-recommends "$driver"
    else
      echo "$driver is missing: the Qt model comparison will report an error" >&2
    fi
  fi
done
# valgrind, for the instruction counts.
if ! command -v valgrind >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends valgrind
  else
    echo "valgrind is missing: the table will have no instruction counts" >&2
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
make_db() {
  local name=$1
  shift
  "$builder" "$data/$name.new" "$@"
  mv "$data/$name.new" "$data/$name"
}
echo "Making the sample databases..."
make_db large.db --large
make_db medium.db --large --parts 100000
make_db normal.db
# Ten million parts, for the list of suggestions, whose cost must not follow the table.
make_db huge.db --large --parts 10000000
# The server benchmarks' own throwaway server (Unix socket, no TCP), stopped however this
# script ends; the large sample goes into it through the same builder, with the trigram
# index docs/DEPLOYMENT.md recommends for "containing".
pg_state="$PWD/$data/pg.state"
trap 'scripts/pg-test-server.sh stop "$pg_state"' EXIT
echo "Starting a PostgreSQL server for the server benchmarks..."
scripts/pg-test-server.sh start "$pg_state"
pg_connection="$(sed -n 's/^connection=//p' "$pg_state")"
"$builder" "$pg_connection" --large
pg_dir="$(sed -n 's/^dir=//p' "$pg_state")"
pg_user="$(sed -n 's/.* user=//p' <<<"$pg_connection")"
pg_psql=(psql -X -q -v ON_ERROR_STOP=1 -h "$pg_dir" -U "$pg_user" -d quaerix)
"${pg_psql[@]}" -c 'CREATE EXTENSION IF NOT EXISTS pg_trgm' \
  -c 'CREATE INDEX "parts_Description_trgm" ON parts USING gin ("Description" gin_trgm_ops)' \
  -c 'VACUUM ANALYZE'
# A tenth of it in a schema of its own, for the prefix that matches nothing: its cost
# must not follow the table's size.
pg_medium="$pg_connection options='-c search_path=medium'"
"${pg_psql[@]}" -c 'CREATE SCHEMA IF NOT EXISTS medium'
"$builder" "$pg_medium" --large --parts 100000
"${pg_psql[@]}" -c 'VACUUM ANALYZE medium.parts'
export QUAERIX_BENCH_PG="$pg_connection"
export QUAERIX_BENCH_PG_MEDIUM="$pg_medium"
export QUAERIX_BENCH_DB="$PWD/$data/large.db"
export QUAERIX_BENCH_MEDIUM_DB="$PWD/$data/medium.db"
export QUAERIX_BENCH_HUGE_DB="$PWD/$data/huge.db"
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
  # A filter that selects none of a program's benchmarks leaves its JSON empty.
  [ -s "$out" ] || rm -f "$out"
}

programs=()
for program in build/default/bench/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  programs+=("$program")
  run "$program" "$results/$(basename "$program").json"
done
# The grids once more on the small sample, to show their memory does not follow the table.
for name in quaerix_bench_grid quaerix_bench_qt_model quaerix_bench_rows_model \
    quaerix_bench_rows_model_qt; do
  program="build/default/bench/$name"
  [ -x "$program" ] || continue
  QUAERIX_BENCH_DB="$PWD/$data/normal.db" run "$program" "$results/$name.normal.json"
done

# Instructions per iteration of every benchmark timed above (the machine's load does not
# move them: the targets are judged on them).
# The server benchmarks are left out: the server's share of their work runs in another
# process, which callgrind does not see, so they are judged on their times.
if command -v valgrind >/dev/null; then
  echo "counting instructions (callgrind)"
  counted=()
  for program in "${programs[@]}"; do
    case "$(basename "$program")" in quaerix_bench_pg_*) ;; *) counted+=("$program") ;; esac
  done
  # A benchmark that could not be counted is named, and its row shows no count.
  python3 bench/callgrind_counts.py "$results" "${counted[@]}" ||
    echo "some benchmarks could not be counted (see above)" >&2
fi

echo
python3 bench/bench_report.py "$results"
