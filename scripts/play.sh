#!/usr/bin/env bash
# Builds the game (optimised) and plays it: a window when there is a display; otherwise, with no
# arguments, a headless autoplay of the shipped levels with a report line per attempt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" release shardfall
exe="$root/build/release/app/shardfall"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi
if (($#)); then
  exec "$exe" --headless "$@"
fi
exec "$exe" --headless --autoplay 2>/dev/null
