#!/usr/bin/env bash
# Runs a program and a reader's script in a desktop session of their own: a virtual X
# display (Xvfb), a private D-Bus session bus, the accessibility bus and its registry
# (at-spi2-core), the program with Qt's accessibility bridge on, then the script (Debian's
# python3 with pyatspi). Whatever the outcome, every process started here is stopped.
#
#   session.sh PROGRAM SCRIPT [ARGS...]   the script gets ARGS; its exit code is the result
set -euo pipefail
program=${1:?usage: session.sh PROGRAM SCRIPT [ARGS...]}
script=${2:?usage: session.sh PROGRAM SCRIPT [ARGS...]}
shift 2

missing=()
for tool in Xvfb xdotool dbus-daemon /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd /usr/bin/python3; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
if [ ${#missing[@]} -gt 0 ]; then
  echo "session.sh: missing ${missing[*]} (scripts/setup.sh installs them)" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quaerix-reader.XXXXXX")
pids=()
stop_all() {
  # Last started, first stopped; each by its own process id.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
  done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    for _ in $(seq 50); do kill -0 "${pids[i]}" 2>/dev/null || break; sleep 0.1; done
    kill -9 "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

wait_for_file() {  # FILE WHAT
  for _ in $(seq 100); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  echo "session.sh: $2 did not start" >&2
  return 1
}

# The display: Xvfb picks a number no other X server holds and takes it (its lock made
# at once), then writes it out; other test runs and xvfb-run share the machine, so a number
# looked over here could be taken by another server before ours starts.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
pids+=($xvfb)
display=""
if wait_for_file "$work/display" "the virtual display"; then
  display=":$(head -n1 "$work/display")"
  for _ in $(seq 100); do
    kill -0 "$xvfb" 2>/dev/null || { display=""; break; }
    DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
  done
fi
if [ -z "$display" ] || ! kill -0 "$xvfb" 2>/dev/null ||
   ! DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1; then
  echo "session.sh: no virtual display could be started" >&2
  cat "$work/xvfb.log" >&2 || true
  exit 1
fi
export DISPLAY=$display

# The session bus, private to this run.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/session-bus" \
  --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
wait_for_file "$work/bus" "the D-Bus session bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
unset AT_SPI_BUS_ADDRESS

# The accessibility bus (the launcher starts its own bus daemon) and the registry on it.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') && [ -n "$address" ] && break
  sleep 0.1
done
[ -n "${address:-}" ] || { echo "session.sh: the accessibility bus did not start" >&2; exit 1; }
/usr/libexec/at-spi2-registryd >"$work/registryd.log" 2>&1 &
pids+=($!)

# The program, with Qt's bridge to the accessibility bus.
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
  "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)

status=0
/usr/bin/python3 "$script" "$program_pid" "$@" || status=$?
if [ $status -ne 0 ]; then
  echo "---- program output" >&2
  cat "$work/program.log" >&2 || true
fi
exit $status
