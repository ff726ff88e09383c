#!/bin/bash
# Builds level-shot against a build tree's libraries (default build/dev) and runs it offscreen.
#   tools/level-shot/level-shot.sh [--build DIR] --level 3 --taps 0.5 --burst 1 --at 1.6 --out x.png
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build="$repo/build/dev"
if [[ "${1:-}" == "--build" ]]; then build=$(cd "$2" && pwd); shift 2; fi
cmake --build "$build" --target shardfall_game >/dev/null
bin="$build/level-shot"
san=$(sed -n 's/^SHARDFALL_SANITIZE:STRING=//p' "$build/CMakeCache.txt")
flags=${san:+-fsanitize=$san}
c++ -std=c++20 -g -O1 $flags $(pkg-config --cflags spdlog sdl2) -I"$repo" -I"$repo/engine/include" "$here/level-shot.cpp" -o "$bin" \
    -Wl,--whole-archive "$build/game/libshardfall_game.a" "$build/engine/libshardfall_engine.a" -Wl,--no-whole-archive \
    $(pkg-config --libs sdl2 SDL2_mixer epoxy box2d spdlog fmt sqlite3 libcrypto libcurl 2>/dev/null || \
      echo -lSDL2 -lSDL2_mixer -lepoxy -lbox2d -lspdlog -lfmt -lsqlite3 -lcrypto -lcurl) -lpthread
SDL_VIDEODRIVER=offscreen "$bin" "$@"
