# A throwaway PostgreSQL cluster on a private socket directory, for the tests.
# shellcheck shell=bash

pg_bin() { ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1; }

pg_start() {
  PG_ROOT="$(mktemp -d /tmp/vandra-pg.XXXXXX)"
  chmod 755 "$PG_ROOT"
  local as_pg=()
  if [ "$(id -u)" = 0 ]; then
    chown postgres:postgres "$PG_ROOT"   # initdb refuses to run as root
    as_pg=(runuser -u postgres --)
  fi
  PG_AS=("${as_pg[@]}")
  local bin; bin="$(pg_bin)"
  "${as_pg[@]}" "$bin/initdb" -D "$PG_ROOT/data" -U dba -A trust -E UTF8 --locale=C >"$PG_ROOT/initdb.log" 2>&1 \
    || { cat "$PG_ROOT/initdb.log"; return 1; }
  # Every role is trusted on the private socket, but one: vandra_shop logs in
  # with its password, as a shop's own account does (the tests of a data
  # source that names its account).
  "${as_pg[@]}" sh -c 'umask 077; { echo "local all vandra_shop scram-sha-256"; cat "$1"; } >"$1.new" && mv "$1.new" "$1"' \
    sh "$PG_ROOT/data/pg_hba.conf"
  "${as_pg[@]}" "$bin/pg_ctl" -D "$PG_ROOT/data" -l "$PG_ROOT/server.log" -w \
    -o "-k $PG_ROOT -p 55432 -c listen_addresses='' -c fsync=off -c max_connections=50" start >/dev/null
  export VANDRA_PG_HOST="$PG_ROOT" VANDRA_PG_PORT=55432
  echo "PostgreSQL started in $PG_ROOT"
}

pg_stop() {
  [ -n "${PG_ROOT:-}" ] || return 0
  "${PG_AS[@]}" "$(pg_bin)/pg_ctl" -D "$PG_ROOT/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$PG_ROOT"
  PG_ROOT=""
}
