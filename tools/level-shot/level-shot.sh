#!/bin/bash
# Builds level-shot in a build tree (default build/dev) and runs it offscreen.
#   tools/level-shot/level-shot.sh [--build DIR] --level 3 --taps 0.5 --burst 1 --at 1.6 --out x.png
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build="$repo/build/dev"
if [[ "${1:-}" == "--build" ]]; then build=$(cd "$2" && pwd); shift 2; fi
cmake --build "$build" --target level-shot >/dev/null
SDL_VIDEODRIVER=offscreen "$build/tools/level-shot/level-shot" "$@"
