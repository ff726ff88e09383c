#!/usr/bin/env bash
# Builds the game and the tests (sanitised debug build) and runs them; ends with CTest's summary line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" dev shardfall_tests shardfall
cd "$root/build/dev"
ctest --output-on-failure -j "$(nproc)" --timeout 600
