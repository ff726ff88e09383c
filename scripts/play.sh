#!/usr/bin/env bash
# Builds the game (optimised) and plays it: a window when there is a display; otherwise the game
# plays its levels headless and prints a report (a table on a terminal, JSON lines when piped).
# Arguments go to the game (see --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
SHARDFALL_PACKAGES="play build" "$root/scripts/setup.sh" release shardfall
exec "$root/build/release/app/shardfall" "$@"
