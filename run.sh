#!/usr/bin/env bash
# Installs what is missing, builds, defines the data source `ormul` on a SQLite
# file when there is none yet, and starts the program.
set -euo pipefail
. "$(dirname "$0")/scripts/common.sh"

install_packages "${RUN_PACKAGES[@]}"
build_vandra

if ! odbcinst -q -s -n ormul >/dev/null 2>&1; then
  data="${XDG_DATA_HOME:-$HOME/.local/share}/vandra"
  mkdir -p "$data"
  ini="${ODBCINI:-$HOME/.odbc.ini}"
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

exec "$VANDRA_BUILD/vandra"
