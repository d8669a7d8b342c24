#!/usr/bin/env bash
# Builds the Debian package of vandra from the build tree build/ (configured
# and built first when needed) into build/package/; prints the package's path.
set -euo pipefail
. "$(dirname "$0")/scripts/common.sh"

install_packages "${RUN_PACKAGES[@]}" dpkg-dev file
build_vandra >&2
out="$VANDRA_BUILD/package"
rm -rf "$out"
(cd "$VANDRA_BUILD" && cpack -G DEB -B "$out" >&2)
ls "$out"/vandra_*.deb
