#!/usr/bin/env bash
# Builds the game and the tests (sanitised debug build) and runs them; ends with CTest's summary line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
SHARDFALL_PACKAGES="play build test" "$root/scripts/setup.sh" dev shardfall_tests shardfall
cd "$root/build/dev"
ctest --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --timeout 600
