#!/bin/bash
# Rebuilds the level set: writes the levels (tools/levels/make-levels.py), bakes their setters with
# the level builder, then solves them (scripts/solve-levels.sh). BUILD defaults to build/release.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$repo/build/release}
cmake --build "$build" --target level-builder level-solver >/dev/null
python3 "$repo/tools/levels/make-levels.py"
n=$(python3 -c "import json;print(len(json.load(open('$repo/assets/GameConfigData/LevelData.json.txt'))))")
"$build/tools/level-builder/level-builder" $(seq -f "Level/Level%g" 1 "$n")
