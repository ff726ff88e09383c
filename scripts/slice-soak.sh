#!/usr/bin/env bash
# Fires many seeded random shots that bounce between walls across a field of targets, headless,
# with Box2D's assertions live. Usage: scripts/slice-soak.sh [SHOTS] (default 100000) [PRESET]
# (default release; dev adds the sanitizers). Prints the test's figures line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shots=${1:-100000}
preset=${2:-release}
[[ $shots =~ ^[0-9]+$ ]] || { echo "SHOTS must be a number" >&2; exit 2; }
[[ $preset =~ ^(dev|release)$ ]] || { echo "PRESET must be dev or release" >&2; exit 2; }
SHARDFALL_CONFIGURE="-DSHARDFALL_TESTS=ON" "$root/scripts/setup.sh" "$preset" shardfall_tests >/dev/null
start=$(date +%s)
status=0
out=$(SHARDFALL_SLICE_SOAK_SHOTS=$shots "$root/build/$preset/tests/shardfall_tests" \
  --gtest_filter='SliceSoakTest.*:LevelSetSoakTest.*' --gtest_brief=1 2>&1) || status=$?
grep -E 'slice soak|Failure|FAILED|Expected|Which is' <<<"$out" || true
echo "soak took $(( $(date +%s) - start )) s, exit status $status"
exit "$status"
