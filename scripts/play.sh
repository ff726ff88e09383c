#!/usr/bin/env bash
# Builds the game (optimised) and plays it: a window when there is a display; otherwise, with no
# arguments, a headless autoplay of the first levels with a report line each.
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
# A tap every 0.45 s from half a second in: enough to clear the first levels.
taps=0.5; for i in $(seq 1 18); do taps+=",$(awk "BEGIN { print 0.5 + 0.45 * $i }")"; done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for level in 1 2 3 4 5; do
  "$exe" --headless --level "$level" --taps "$taps" --data-dir "$data" 2>/dev/null
done
