#!/usr/bin/env bash
# Builds the game (optimised) and plays it: a window when there is a display, a headless report otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" release shardfall
exe="$root/build/release/app/shardfall"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
else
  exec "$exe" --headless "$@"
fi
