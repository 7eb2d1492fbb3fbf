#!/usr/bin/env bash
# Installs what is missing, builds the demonstration program (build/default) and starts its
# window. It needs a display; on a machine without one run it in a virtual X server:
#   xvfb-run -a scripts/demo.sh
#
#   scripts/demo.sh                the window on PROVA.MDB, next to the program
#   scripts/demo.sh --postgresql   the window on a throwaway local PostgreSQL server (a Unix
#                                  socket in a temporary folder), filled with the same
#                                  sample parts and vendors; the server is stopped and
#                                  removed when the window closes
#   scripts/demo.sh --language=en  every text in English (or it, or any catalogue of lang/);
#                                  without it the panel speaks Italian, the window English
# With QUAERIX_DATABASE set to a connection string the window opens that server instead of
# PROVA.MDB (the string may carry a password: nothing here shows it).
set -euo pipefail
cd "$(dirname "$0")/.."

server=no
program_args=()
for arg in "$@"; do
  case "$arg" in
    --postgresql) server=yes ;;
    --language=*) program_args+=("$arg") ;;
    *)
      echo "usage: $0 [--postgresql] [--language=CODE]" >&2
      exit 2
      ;;
  esac
done

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target quaerix_demo quaerix_sampledb -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "The demo is built, but there is no display to show its window on" >&2
  echo "(neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Run it in a virtual X server instead:  xvfb-run -a scripts/demo.sh" >&2
  exit 2
fi

if [ "$server" = no ]; then
  # The program looks for PROVA.MDB in its own folder, where the build has put it, unless
  # QUAERIX_DATABASE names a server.
  exec build/default/demo/quaerix_demo "${program_args[@]}"
fi

state_dir="$(mktemp -d "${TMPDIR:-/tmp}/quaerix-demo-server-XXXXXX")"
state="$state_dir/server.state"
stop() {
  scripts/pg-test-server.sh stop "$state"
  rm -rf "$state_dir"
}
trap stop EXIT
echo "Starting a throwaway PostgreSQL server..."
scripts/pg-test-server.sh start "$state"
connection="$(sed -n 's/^connection=//p' "$state")"
echo "Filling it with the sample parts and vendors..."
build/default/demo/sampledb/quaerix_sampledb "$connection"
# Not exec: the server goes when the window closes.
QUAERIX_DATABASE="$connection" build/default/demo/quaerix_demo "${program_args[@]}"
