#!/usr/bin/env bash
# Writes the HUD's pictures (level start, mid-play with a combo, full gauge, burst, the iris half
# closed, each retry offer, a clear) at the 720x1280 design size into docs/screenshots, offscreen.
# Usage: scripts/hud-screenshots.sh [BUILD_DIR]   (default: build/dev)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/dev}
[ -f "$build/CMakeCache.txt" ] || "$root/scripts/setup.sh" dev shardfall_tests
cmake --build "$build" -j 4 --target shardfall_tests
SHARDFALL_HUD_SHOTS="$root/docs/screenshots" SDL_VIDEODRIVER=offscreen \
  "$build/tests/shardfall_tests" --gtest_filter='HudScreenshotTest.*'
git -C "$root" status --short docs/screenshots
