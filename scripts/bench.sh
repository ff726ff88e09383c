#!/usr/bin/env bash
# Builds the benchmarks (optimised) and runs them; extra arguments go to Google Benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
SHARDFALL_PACKAGES="play build test extras" SHARDFALL_CONFIGURE="-DSHARDFALL_BENCHMARKS=ON" \
  "$root/scripts/setup.sh" release shardfall_bench
exec "$root/build/release/bench/shardfall_bench" "$@"
