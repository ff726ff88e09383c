#!/usr/bin/env bash
# Builds the threaded tests with ThreadSanitizer and runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" tsan
cd "$root/build/tsan"
ctest --output-on-failure -j "$(nproc)" --timeout 600
