#!/usr/bin/env bash
# Kills a store writer many times at random moments, then checks every acknowledged write is there;
# a second writer saves as the game does (the level move, arrays, vectors) and nothing may tear.
# Usage: scripts/store-crash-soak.sh [KILLS] (default 2000). Prints the test's figures line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kills=${1:-2000}
[[ $kills =~ ^[0-9]+$ ]] || { echo "KILLS must be a number" >&2; exit 2; }
"$root/scripts/setup.sh" dev shardfall_tests >/dev/null
start=$(date +%s)
status=0
out=$(SHARDFALL_STORE_CRASH_KILLS=$kills "$root/build/dev/tests/shardfall_tests" \
  --gtest_filter='StoreCrashTest.*' --gtest_brief=1 2>&1) || status=$?
grep -E 'store crash test|Failure|FAILED|Expected|Which is' <<<"$out" || true
echo "soak took $(( $(date +%s) - start )) s, exit status $status"
exit "$status"
