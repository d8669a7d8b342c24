#!/usr/bin/env bash
# Installs what the tests need, builds, starts a throwaway PostgreSQL cluster,
# and runs every test on SQLite and then on PostgreSQL.
set -euo pipefail
. "$(dirname "$0")/scripts/common.sh"
. "$VANDRA_ROOT/scripts/postgres.sh"

install_packages "${TEST_PACKAGES[@]}"
build_vandra

trap pg_stop EXIT
pg_start

export QT_QPA_PLATFORM=offscreen
status=0
for driver in sqlite postgres; do
  echo "=== tests on $driver ==="
  VANDRA_TEST_DRIVER=$driver ctest --test-dir "$VANDRA_BUILD" --output-on-failure --timeout 900 || status=1
done

# The benchmarks at a small size, so they keep working (their figures mean little here).
for driver in sqlite postgres; do
  echo "=== benchmark on $driver (small) ==="
  VANDRA_TEST_DRIVER=$driver "$VANDRA_BUILD/bench/vandra_bench" 2000 || status=1
done

echo "=== fuzzing the import ==="
bash "$VANDRA_ROOT/scripts/fuzz.sh" || status=1
exit $status
