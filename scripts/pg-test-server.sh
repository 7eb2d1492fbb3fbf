#!/usr/bin/env bash
# A throwaway PostgreSQL server for one test run.
#   scripts/pg-test-server.sh start STATE    initdb in a new temporary folder, start the server
#                                            on a Unix socket in that folder (no TCP), write
#                                            what the tests need to the file STATE
#   scripts/pg-test-server.sh halt STATE     stop the server at once, as a failing one stops,
#                                            keeping its folder (for tests of server faults)
#   scripts/pg-test-server.sh resume STATE   start a halted server again on the same socket
#   scripts/pg-test-server.sh stop STATE     stop the server named in STATE (and its pooler and
#                                            standby), remove its folder and STATE
#   scripts/pg-test-server.sh pooler STATE   start PgBouncer in session mode in front of the
#                                            server, on a socket in its folder (port 6432): at
#                                            most 10 server connections for up to 200 clients;
#                                            adds "pooler=" (its connection string) to STATE
#   scripts/pg-test-server.sh standby STATE  make a hot standby of the server (pg_basebackup,
#                                            streaming from it) and start it on port 5433 in
#                                            the same folder, a conflicting replay waiting at
#                                            most 1 s (max_standby_streaming_delay); adds
#                                            "standby=" (its connection string) to STATE
# The owner's role logs in over the socket without a password; one more role, whose
# password is made at random here and kept only in STATE (mode 600), must give it
# (scram-sha-256). initdb and the server refuse to run as root: as root they run as the
# package's postgres user on a folder it owns.
set -euo pipefail

action="${1:-}"
state="${2:-}"
if [ -z "$action" ] || [ -z "$state" ]; then
  echo "usage: $0 start|halt|resume|pooler|standby|stop STATE" >&2
  exit 2
fi

bindir="${QUAERIX_PG_BINDIR:-}"
if [ -z "$bindir" ]; then
  for d in /usr/lib/postgresql/*/bin; do
    [ -x "$d/initdb" ] && bindir="$d"
  done
fi
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "$0: no PostgreSQL server binaries (install the postgresql package)" >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

stop_server() {
  local dir="$1"
  if [ -f "$dir/pgbouncer.pid" ]; then
    kill "$(cat "$dir/pgbouncer.pid")" 2>/dev/null || true
  fi
  for data in "$dir/standby" "$dir/data"; do
    if [ -f "$data/postmaster.pid" ]; then
      as_owner "$bindir/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
  done
  rm -rf "$dir"
}

state_value() {
  sed -n "s/^$1=//p" "$state" | head -n 1
}

# Starts the server of the folder Dir (made by start) on its socket there, no TCP.
run_server() {
  local dir="$1"
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 100 \
    -o "-c listen_addresses='' -k $dir -c fsync=off -c synchronous_commit=off \
        -c full_page_writes=off -c max_connections=200 -c shared_buffers=64MB" \
    start >/dev/null
}

case "$action" in
  start)
    # A state left by a run that was killed names a server that may still be running.
    if [ -f "$state" ]; then
      old="$(sed -n 's/^dir=//p' "$state")"
      [ -n "$old" ] && [ -d "$old" ] && stop_server "$old"
      rm -f "$state"
    fi
    dir="$(mktemp -d "${TMPDIR:-/tmp}/quaerix-pg-XXXXXX")"
    trap 'stop_server "$dir"' ERR
    if [ "$(id -u)" -eq 0 ]; then
      chown postgres: "$dir"
      owner=postgres
    else
      owner="$(id -un)"
    fi
    chmod 700 "$dir"
    as_owner "$bindir/initdb" -D "$dir/data" -U "$owner" -A trust -E UTF8 --locale=C.UTF-8 \
      --no-sync >"$dir/initdb.log" 2>&1
    password="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
    # The role with a password first: its line decides before the owner's trust applies.
    # Replication over the socket (for a standby made by pg_basebackup) needs a line too.
    {
      echo "local all quaerix_password scram-sha-256"
      echo "local all all trust"
      echo "local replication all trust"
    } >"$dir/data/pg_hba.conf"
    run_server "$dir"
    psql="$bindir/psql"
    [ -x "$psql" ] || psql=psql
    as_owner "$psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -U "$owner" -d postgres \
      -c "CREATE DATABASE quaerix" >/dev/null
    # The password travels on standard input, never on a command line another user sees.
    printf "SET password_encryption = 'scram-sha-256';\nCREATE ROLE quaerix_password LOGIN PASSWORD '%s';\nCREATE EXTENSION IF NOT EXISTS citext;\nGRANT ALL ON SCHEMA public TO quaerix_password;\n" \
      "$password" | as_owner "$psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -U "$owner" -d quaerix \
      >/dev/null
    umask 077
    {
      echo "dir=$dir"
      echo "connection=host=$dir dbname=quaerix user=$owner"
      echo "password_role=quaerix_password"
      echo "password=$password"
      echo "owner=$owner"
    } >"$state"
    trap - ERR
    ;;
  halt)
    # The server stops, ending every session, its folder and data kept for resume.
    dir="$(sed -n 's/^dir=//p' "$state")"
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
  resume)
    run_server "$(sed -n 's/^dir=//p' "$state")"
    ;;
  pooler)
    dir="$(state_value dir)"
    owner="$(state_value owner)"
    pgbouncer="${QUAERIX_PGBOUNCER:-$(command -v pgbouncer || echo /usr/sbin/pgbouncer)}"
    if [ ! -x "$pgbouncer" ]; then
      echo "$0: no pgbouncer (install the pgbouncer package)" >&2
      exit 1
    fi
    echo "\"$owner\" \"\"" >"$dir/pgbouncer-users.txt"
    # Session mode: a client keeps its server connection until it disconnects, and the
    # server's session is reset (DISCARD ALL: prepared statements, settings) before the
    # next client gets it.
    cat >"$dir/pgbouncer.ini" <<INI
[databases]
quaerix = host=$dir port=5432 dbname=quaerix user=$owner

[pgbouncer]
listen_addr =
listen_port = 6432
unix_socket_dir = $dir
auth_type = trust
auth_file = $dir/pgbouncer-users.txt
admin_users = $owner
pool_mode = session
default_pool_size = 10
max_db_connections = 10
max_client_conn = 200
server_reset_query = DISCARD ALL
logfile = $dir/pgbouncer.log
pidfile = $dir/pgbouncer.pid
INI
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir/pgbouncer.ini" "$dir/pgbouncer-users.txt"
    as_owner "$pgbouncer" -d -q "$dir/pgbouncer.ini"
    for _ in $(seq 1 100); do
      [ -S "$dir/.s.PGSQL.6432" ] && break
      sleep 0.1
    done
    echo "pooler=host=$dir port=6432 dbname=quaerix user=$owner" >>"$state"
    ;;
  standby)
    dir="$(state_value dir)"
    owner="$(state_value owner)"
    as_owner "$bindir/pg_basebackup" -h "$dir" -U "$owner" -D "$dir/standby" -R -X stream -c fast \
      >"$dir/basebackup.log" 2>&1
    as_owner "$bindir/pg_ctl" -D "$dir/standby" -l "$dir/standby.log" -w -t 100 \
      -o "-c listen_addresses='' -k $dir -p 5433 -c hot_standby=on -c max_connections=200 \
          -c max_standby_streaming_delay=1s -c hot_standby_feedback=off" \
      start >/dev/null
    echo "standby=host=$dir port=5433 dbname=quaerix user=$owner" >>"$state"
    ;;
  stop)
    if [ -f "$state" ]; then
      dir="$(sed -n 's/^dir=//p' "$state")"
      [ -n "$dir" ] && [ -d "$dir" ] && stop_server "$dir"
      rm -f "$state"
    fi
    ;;
  *)
    echo "usage: $0 start|halt|resume|pooler|standby|stop STATE" >&2
    exit 2
    ;;
esac
