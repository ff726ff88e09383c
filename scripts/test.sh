#!/usr/bin/env bash
# Builds the tests (sanitised debug build) and runs them; ends with CTest's summary line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" dev
cd "$root/build/dev"
ctest --output-on-failure -j "$(nproc)" --timeout 600
