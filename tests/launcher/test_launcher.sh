#!/usr/bin/env bash
# The launcher (packaging/vandra.sh) under the usual umask 022: on a first
# start it makes the data folder for its account alone (0700) and the
# odbc.ini it writes 0600; on a start over an install that an earlier version
# made with the usual rights (folder 0755, database 0644) it narrows them.
# The program it starts is a stand-in that only says so.
set -euo pipefail
launcher="$(cd "$(dirname "$0")/../.." && pwd)/packaging/vandra.sh"
work="$(mktemp -d /tmp/vandra-launcher.XXXXXX)"
trap 'rm -rf "$work"' EXIT
umask 022
failed=0
printf '#!/bin/sh\necho started "$@"\n' >"$work/program"
chmod 755 "$work/program"

mode() { stat -c %a "$1"; }
expect() {  # expect WHAT ACTUAL WANTED
  if [ "$2" = "$3" ]; then echo "ok: $1 is $2"; else echo "FAILED: $1 is $2, not $3"; failed=1; fi
}
start() {  # start HOME: the launcher as a user with that home
  env -u ODBCINI -u XDG_DATA_HOME HOME="$1" VANDRA_PROGRAM="$work/program" sh "$launcher" --check
}

echo "--- first start"
home="$work/new"
mkdir -p "$home"
out="$(start "$home")"
echo "$out"
grep -q '^Defined data source ormul' <<<"$out" || { echo "FAILED: ormul not defined"; failed=1; }
grep -q '^started --check$' <<<"$out" || { echo "FAILED: the program was not started"; failed=1; }
expect "the data folder" "$(mode "$home/.local/share/vandra")" 700
expect "odbc.ini" "$(mode "$home/.odbc.ini")" 600
expect "the folder above it" "$(mode "$home/.local/share")" 755

echo "--- an install made with the usual rights"
home="$work/old"
data="$home/.local/share/vandra"
mkdir -p "$data"
chmod 755 "$data"
printf '[ormul]\nDriver=SQLite3\nDatabase=%s/vandra.db\n' "$data" >"$home/.odbc.ini"
chmod 644 "$home/.odbc.ini"
for f in vandra.db vandra.db-wal vandra.db-shm; do : >"$data/$f"; chmod 644 "$data/$f"; done
: >"$data/notes.txt"; chmod 644 "$data/notes.txt"
out="$(start "$home")"
echo "$out"
if grep -q '^Defined data source' <<<"$out"; then echo "FAILED: ormul defined again"; failed=1; fi
expect "the data folder" "$(mode "$data")" 700
for f in vandra.db vandra.db-wal vandra.db-shm; do expect "$f" "$(mode "$data/$f")" 600; done
expect "another file in the folder" "$(mode "$data/notes.txt")" 644
expect "the user's own odbc.ini" "$(mode "$home/.odbc.ini")" 644

[ "$failed" = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit "$failed"
