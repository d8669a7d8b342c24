#!/usr/bin/env bash
# Cross-compiles the Qt-free core (values, db, engine, model), the date-picker
# wrapper and their tests for 64-bit Windows with MinGW-w64 into build-windows/,
# and runs the test programs under Wine: the wrapper against Wine's own
# SysDateTimePick32 (on a virtual X display, since windows need one), the
# engine and database tests through Wine's ODBC, which passes the calls to the
# host's unixODBC and its SQLite driver, and its PostgreSQL driver when
# VANDRA_PG_HOST names a running cluster (test.sh starts one).
# Windows keeps data sources outside the process, so `ormul` is defined here
# in the host's ODBCINI before Wine starts, on a fixed file or database.
set -euo pipefail
. "$(dirname "$0")/common.sh"

install_packages "${TEST_PACKAGES[@]}"
win_build="$VANDRA_ROOT/build-windows"
cmake -S "$VANDRA_ROOT/windows" -B "$win_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$VANDRA_ROOT/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$win_build" -- -j"$(nproc)"
echo "Windows build: ${SECONDS}s"

work="$(mktemp -d /tmp/vandra-wine.XXXXXX)"
trap 'WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine warns on every start that its 32-bit half is missing; 64-bit programs need none.
drop_wine_noise() { grep -v -e 'wine32' -e 'multiarch' -e 'dpkg --add-architecture' -e 'X connection to' || true; }
# The prefix is made without a display; its server must be gone before a run
# with one, or the desktop process it keeps cannot open windows.
wineboot -i >/dev/null 2>&1
wineserver -w

status=0
echo "=== Windows: the date-picker wrapper against Wine's SysDateTimePick32 ==="
xvfb-run -a -s "-screen 0 1024x768x24" wine "$win_build/native_picker_tests.exe" 2>&1 | drop_wine_noise || status=1
wineserver -w

# engine_tests DRIVER INI-BODY: the engine and database tests on one driver.
engine_tests() {
  local driver=$1 dir="$work/$1"
  mkdir -p "$dir"
  printf '%s\n' "$2" >"$dir/odbc.ini"
  echo "=== Windows: engine and database tests on $driver through Wine's ODBC ==="
  ODBCINI="$dir/odbc.ini" VANDRA_TEST_DRIVER=$driver VANDRA_TEST_WORKDIR="Z:${dir//\//\\}" \
    VANDRA_TEST_PG_DATABASE=vt_wine wine "$win_build/engine_tests.exe" --gtest_brief=1 2>&1 | drop_wine_noise || status=1
}
engine_tests sqlite "[ormul]
Driver=SQLite3
Database=$work/sqlite/vandra.db
Timeout=2000
JournalMode=WAL
SyncPragma=NORMAL"
if [ -n "${VANDRA_PG_HOST:-}" ]; then
  engine_tests postgres "[ormul]
Driver=PostgreSQL Unicode
Servername=$VANDRA_PG_HOST
Port=${VANDRA_PG_PORT:-5432}
Database=vt_wine
UseServerSidePrepare=0"
fi
echo "Windows check: ${SECONDS}s in all"
exit $status
