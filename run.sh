#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program through the same
# launcher the Debian package installs as /usr/bin/vandra (packaging/vandra.sh),
# which defines the data source `ormul` on a SQLite file when there is none yet.
set -euo pipefail
. "$(dirname "$0")/scripts/common.sh"

install_packages "${RUN_PACKAGES[@]}"
build_vandra

VANDRA_PROGRAM="$VANDRA_BUILD/vandra" exec "$VANDRA_ROOT/packaging/vandra.sh" "$@"
