#!/usr/bin/env bash
# Re-records the reference pictures of the screenshot tests (tests/data/render/*.png) from the
# current renderer. Look at the new pictures before committing them.
# Usage: scripts/bless-screenshots.sh [BUILD_DIR]   (default: build/dev)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/dev}
[ -f "$build/CMakeCache.txt" ] || "$root/scripts/setup.sh" dev shardfall_tests
cmake --build "$build" -j "$(nproc)" --target shardfall_tests
SHARDFALL_BLESS=1 SDL_VIDEODRIVER=offscreen "$build/tests/shardfall_tests" --gtest_filter='*ScreenshotTest.*'
git -C "$root" status --short tests/data/render tests/data/hud/screens
