#!/usr/bin/env bash
# The server-side backup recipe of the README, against the throwaway cluster
# test.sh started: pg_dump -Fc of a shop's database, the database dropped,
# made again and filled by pg_restore, and every row the same as before.
# Skipped (77) unless the tests run on PostgreSQL.
set -euo pipefail
[ "${VANDRA_TEST_DRIVER:-sqlite}" = postgres ] || { echo "for PostgreSQL only"; exit 77; }
bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
conn=(-h "${VANDRA_PG_HOST:?}" -p "${VANDRA_PG_PORT:?}" -U dba)
db="vt_dump_$$"
work="$(mktemp -d /tmp/vandra-dump.XXXXXX)"
chmod 755 "$work"
trap '"$bin/dropdb" "${conn[@]}" --if-exists "$db"; rm -rf "$work"' EXIT
sql() { "$bin/psql" "${conn[@]}" -X -q -v ON_ERROR_STOP=1 -At -d "$db" -c "$1"; }

"$bin/createdb" "${conn[@]}" -E UTF8 -T template0 "$db"
sql "CREATE TABLE xql (zsh VARCHAR(20) PRIMARY KEY, mc VARCHAR(20), zl NUMERIC(15,4), sc VARCHAR(10), jyrq TIMESTAMP)"
sql "CREATE INDEX xql_jyrq ON xql (jyrq)"
sql "INSERT INTO xql SELECT 'ZS' || i, '钻石戒指', 2.5 + i % 7 / 3.0, CASE WHEN i % 3 = 0 THEN '已售出' ELSE '未售出' END,
     TIMESTAMP '2024-01-01' + i * INTERVAL '1 minute' FROM generate_series(1, 5000) i"
sum="SELECT count(*) || ' ' || md5(string_agg(zsh || mc || zl || sc || jyrq, ',' ORDER BY zsh)) FROM xql"
before="$(sql "$sum")"

"$bin/pg_dump" "${conn[@]}" -Fc -f "$work/shop.dump" "$db"
"$bin/dropdb" "${conn[@]}" "$db"
"$bin/createdb" "${conn[@]}" -E UTF8 -T template0 "$db"
"$bin/pg_restore" "${conn[@]}" --exit-on-error -d "$db" "$work/shop.dump"
after="$(sql "$sum")"
index="$(sql "SELECT count(*) FROM pg_indexes WHERE indexname = 'xql_jyrq'")"

echo "before: $before"
echo "after:  $after"
[ "$before" = "$after" ] && [ "$index" = 1 ] || { echo "FAILED: the restored database differs"; exit 1; }
echo "ok: restored from the dump, every row the same"
