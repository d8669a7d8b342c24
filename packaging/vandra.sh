#!/bin/sh
# Starts vandra. The first time, when the user has no ODBC data source `ormul`
# yet, defines it in ~/.odbc.ini (or $ODBCINI) on a SQLite file under
# ${XDG_DATA_HOME:-~/.local/share}/vandra/, in WAL mode with full sync; the
# program creates its tables in the empty database. Installed as
# /usr/bin/vandra; ./run.sh runs it with VANDRA_PROGRAM naming the program it
# built, so both start the program the same way.
#
# The database holds every cost price of the shop: its folder is the
# account's alone (0700) and so are the database's files (0600), also in a
# folder an earlier version made with the usual rights; an odbc.ini this
# script creates is 0600, as it may come to hold the database's password
# (an existing one keeps the rights its owner gave it).
set -eu

program="${VANDRA_PROGRAM:-/usr/lib/vandra/vandra}"

# unixODBC looks for ~/.odbc.ini in the account's home from the password
# database, not in $HOME: naming the file makes the query, the definition and
# the program use the same one.
ODBCINI="${ODBCINI:-$HOME/.odbc.ini}"
export ODBCINI

data="${XDG_DATA_HOME:-$HOME/.local/share}/vandra"

# keep_private: the data folder and the database files in it, for the owner only.
keep_private() {
  [ -d "$data" ] && [ -O "$data" ] || return 0
  chmod go-rwx "$data"
  for f in "$data"/vandra.db "$data"/vandra.db-wal "$data"/vandra.db-shm "$data"/vandra.db-journal; do
    if [ -f "$f" ] && [ -O "$f" ]; then chmod go-rwx "$f"; fi
  done
}

# A missing odbc.ini is made private before anything (the query included)
# creates it with the usual rights.
[ -e "$ODBCINI" ] || (umask 077 && : >>"$ODBCINI")

if ! odbcinst -q -s -n ormul >/dev/null 2>&1; then
  mkdir -p "$(dirname "$data")"
  (umask 077 && mkdir -p "$data")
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
keep_private

exec "$program" "$@"
