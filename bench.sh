#!/usr/bin/env bash
# Runs the benchmarks on a throwaway SQLite file and a throwaway PostgreSQL
# cluster: one line per workload with the program's rate, the raw driver's
# rate for the same work, and their ratio. Usage: ./bench.sh [rows] (100000)
set -euo pipefail
. "$(dirname "$0")/scripts/common.sh"
. "$VANDRA_ROOT/scripts/postgres.sh"

rows="${1:-100000}"
install_packages "${TEST_PACKAGES[@]}"
build_vandra
trap pg_stop EXIT
pg_start
for driver in sqlite postgres; do
  VANDRA_TEST_DRIVER=$driver "$VANDRA_BUILD/bench/vandra_bench" "$rows"
done
