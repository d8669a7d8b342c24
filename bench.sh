#!/usr/bin/env bash
# Runs the benchmarks on a throwaway SQLite file and a throwaway PostgreSQL
# cluster: one line per workload with the program's rate, the raw driver's
# rate for the same work, and their ratio. Usage: ./bench.sh [rows] (100000)
# Above 100,000 rows it runs at 100,000 first and then prints, per workload,
# the cost per row at the larger size divided by that at 100,000.
set -euo pipefail
. "$(dirname "$0")/scripts/common.sh"
. "$VANDRA_ROOT/scripts/postgres.sh"

rows="${1:-100000}"
sizes=("$rows")
[ "$rows" -gt 100000 ] && sizes=(100000 "$rows")
install_packages "${TEST_PACKAGES[@]}"
build_vandra
trap pg_stop EXIT
pg_start
for driver in sqlite postgres; do
  VANDRA_TEST_DRIVER=$driver "$VANDRA_BUILD/bench/vandra_bench" "${sizes[@]}"
done
