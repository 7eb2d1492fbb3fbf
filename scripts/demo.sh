#!/usr/bin/env bash
# Installs what is missing, builds the demonstration program (build/default) and starts its
# window. It needs a display; on a machine without one run it in a virtual X server:
#   xvfb-run -a scripts/demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target quaerix_demo -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "The demo is built, but there is no display to show its window on" >&2
  echo "(neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Run it in a virtual X server instead:  xvfb-run -a scripts/demo.sh" >&2
  exit 2
fi

# The program looks for PROVA.MDB in its own folder, where the build has put it.
exec build/default/demo/quaerix_demo
