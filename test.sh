#!/usr/bin/env bash
# Installs what the tests need, builds, starts a throwaway PostgreSQL cluster,
# and runs every test on SQLite and then on PostgreSQL.
# ./test.sh --sanitize (or VANDRA_SANITIZE=1) instead builds with the address
# and undefined-behaviour checks in build-sanitize and runs the suite on SQLite.
set -euo pipefail
. "$(dirname "$0")/scripts/common.sh"
. "$VANDRA_ROOT/scripts/postgres.sh"

install_packages "${TEST_PACKAGES[@]}"
if [ "${1:-}" = "--sanitize" ] || [ "${VANDRA_SANITIZE:-0}" = 1 ]; then
  exec bash "$VANDRA_ROOT/scripts/sanitize.sh"
fi
build_vandra

trap pg_stop EXIT
pg_start

export QT_QPA_PLATFORM=offscreen
status=0
for driver in sqlite postgres; do
  echo "=== tests on $driver ==="
  VANDRA_TEST_DRIVER=$driver ctest --test-dir "$VANDRA_BUILD" --output-on-failure --timeout 900 || status=1
done

# A PostgreSQL data source written without the driver settings of ours
# (statements prepared on the server) must work too, only slower: the tests of
# the statements that depend on the driver (batches, several statements sent
# at once, cursors).
echo "=== tests on postgres, data source without UseServerSidePrepare=0 ==="
VANDRA_PG_DRIVER_SETTINGS=" " VANDRA_TEST_DRIVER=postgres ctest --test-dir "$VANDRA_BUILD" --output-on-failure \
  --timeout 900 -R 'engine|test_win_pd|stocktake|bcsj|test_win_dmb|test_sale' || status=1

# The benchmarks at a small size, so they keep working (their figures mean little here).
for driver in sqlite postgres; do
  echo "=== benchmark on $driver (small) ==="
  VANDRA_TEST_DRIVER=$driver "$VANDRA_BUILD/bench/vandra_bench" 2000 || status=1
done

echo "=== fuzzing the import ==="
bash "$VANDRA_ROOT/scripts/fuzz.sh" || status=1

# The core cross-built for Windows and its tests under Wine.
bash "$VANDRA_ROOT/scripts/windows_check.sh" || status=1

# The Debian package built from build/, installed, started and removed.
bash "$VANDRA_ROOT/scripts/package_check.sh" || status=1
exit $status
