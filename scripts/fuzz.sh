#!/usr/bin/env bash
# Builds the import fuzz target with clang and runs it for a bounded time
# (VANDRA_FUZZ_SECONDS, 60 by default) from the seed corpus.
set -euo pipefail
. "$(dirname "$0")/common.sh"

seconds="${VANDRA_FUZZ_SECONDS:-60}"
build="$VANDRA_ROOT/build-fuzz"
cmake -S "$VANDRA_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVANDRA_FUZZ=ON >/dev/null
cmake --build "$build" --target import_fuzz -- -j"$(nproc)"

corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
cp "$VANDRA_ROOT"/tests/fuzz/corpus/* "$corpus"/
echo "Fuzzing the import for ${seconds}s from $(ls "$corpus" | wc -l) seeds"
"$build/tests/import_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  -print_final_stats=1 "$corpus" 2>&1 | tail -n 15
echo "Corpus after fuzzing: $(ls "$corpus" | wc -l) files"
