#!/usr/bin/env bash
# The Debian package as a shop gets it: builds it from build/ (./package.sh),
# checks it with lintian (no errors allowed), installs it with apt-get, starts
# the installed program offscreen in a throwaway home until its main window
# shows (the launcher defines `ormul` on a new SQLite file, the program
# creates its tables there), starts it once more (the data source is kept),
# and removes and purges the package again.
set -euo pipefail
. "$(dirname "$0")/common.sh"

install_packages "${TEST_PACKAGES[@]}"
deb="$(bash "$VANDRA_ROOT/package.sh" | tail -n 1)"
echo "=== package: $deb ==="
dpkg-deb -f "$deb" Package Version Installed-Size Depends

echo "=== lintian ==="
report="$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)"
[ -n "$report" ] && echo "$report" || echo "lintian: no errors, no warnings"
if grep -q '^E:' <<<"$report"; then echo "lintian reports errors"; exit 1; fi

home="$(mktemp -d /tmp/vandra-home.XXXXXX)"
removed=0
cleanup() {
  [ "$removed" = 1 ] || as_root dpkg --purge vandra >/dev/null 2>&1 || true
  rm -rf "$home"
}
trap cleanup EXIT

echo "=== installing with apt-get ==="
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" 2>&1 | grep -v 'Reading database' || true
dpkg-query -W -f='${Package} ${Version} ${Status}\n' vandra
[ -x /usr/bin/vandra ] && [ -x /usr/lib/vandra/vandra ]

# start_installed: runs the installed program as a new user would, offscreen,
# until its main window shows; prints what it printed.
start_installed() {
  env -u ODBCINI HOME="$home" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen VANDRA_EXIT_WHEN_SHOWN=1 \
    timeout 120 vandra 2>&1
}

echo "=== first start of the installed program ==="
first="$(start_installed)" || { echo "$first"; echo "the installed program did not start"; exit 1; }
echo "$first"
grep -q '^Defined data source ormul' <<<"$first"
grep -q '^vandra: shown win_main "数据接收程序"' <<<"$first"
tables="$(sqlite3 "$home/data/vandra/vandra.db" "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name" | tr '\n' ' ')"
echo "tables in $home/data/vandra/vandra.db: $tables"
for t in gj xql; do grep -qw "$t" <<<"$tables" || { echo "table $t missing"; exit 1; }; done
# The shop's data is the account's alone: folder 0700, database and odbc.ini 0600.
for f in "$home/data/vandra:700" "$home/data/vandra/vandra.db:600" "$home/.odbc.ini:600"; do
  got="$(stat -c %a "${f%:*}")"
  echo "rights of ${f%:*}: $got"
  [ "$got" = "${f##*:}" ] || { echo "${f%:*} should be ${f##*:}"; exit 1; }
done

echo "=== second start: the data source is kept ==="
second="$(start_installed)" || { echo "$second"; exit 1; }
echo "$second"
if grep -q '^Defined data source' <<<"$second"; then echo "ormul was defined twice"; exit 1; fi
[ "$(grep -c '^\[ormul\]' "$home/.odbc.ini")" = 1 ]

echo "=== removing and purging ==="
as_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq vandra 2>&1 | grep -v 'Reading database' || true
as_root dpkg --purge vandra >/dev/null 2>&1  # whatever the removal left (apt-get no longer knows a local package)
removed=1
if [ -e /usr/bin/vandra ] || [ -e /usr/lib/vandra ]; then echo "files left behind"; exit 1; fi
echo "vandra removed: $(dpkg-query -W -f='${Status}' vandra 2>/dev/null || echo 'not installed')"
echo "Package check: ${SECONDS}s"
