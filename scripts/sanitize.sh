#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour checks in a build
# folder of its own (build-sanitize) and runs the test suite on SQLite under
# them. Leaks that system libraries keep for the life of the process are
# suppressed by tests/lsan.supp; anything else fails its test.
set -euo pipefail
. "$(dirname "$0")/common.sh"

build="$VANDRA_ROOT/build-sanitize"
cmake -S "$VANDRA_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANDRA_SANITIZE=ON >/dev/null
cmake --build "$build" -- -j"$(nproc)"

# The ODBC drivers are built without frame pointers: the slow unwinder is needed
# for a leak's stack to show the driver that the suppressions name.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$VANDRA_ROOT/tests/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
echo "=== tests on sqlite, with address and undefined-behaviour checks ==="
VANDRA_TEST_DRIVER=sqlite ctest --test-dir "$build" --output-on-failure --timeout 1800
