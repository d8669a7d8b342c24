#!/bin/sh
# Starts vandra. The first time, when the user has no ODBC data source `ormul`
# yet, defines it in ~/.odbc.ini (or $ODBCINI) on a SQLite file under
# ${XDG_DATA_HOME:-~/.local/share}/vandra/, in WAL mode with full sync; the
# program creates its tables in the empty database. Installed as
# /usr/bin/vandra; ./run.sh runs it with VANDRA_PROGRAM naming the program it
# built, so both start the program the same way.
set -eu

program="${VANDRA_PROGRAM:-/usr/lib/vandra/vandra}"

# unixODBC looks for ~/.odbc.ini in the account's home from the password
# database, not in $HOME: naming the file makes the query, the definition and
# the program use the same one.
ODBCINI="${ODBCINI:-$HOME/.odbc.ini}"
export ODBCINI

if ! odbcinst -q -s -n ormul >/dev/null 2>&1; then
  data="${XDG_DATA_HOME:-$HOME/.local/share}/vandra"
  mkdir -p "$data"
  ini="$ODBCINI"
  cat >>"$ini" <<INI

[ormul]
Description=vandra embedded database
Driver=SQLite3
Database=$data/vandra.db
JournalMode=WAL
SyncPragma=FULL
Timeout=5000
INI
  echo "Defined data source ormul in $ini on $data/vandra.db"
fi

exec "$program" "$@"
