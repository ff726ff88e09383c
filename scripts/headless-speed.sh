#!/usr/bin/env bash
# Whole-process speed of headless runs as a multiple of real time (game seconds over wall seconds):
# a scripted level (level 3, five taps, 600 frames) and the bot over a range of levels, each run
# RUNS times from a fresh data folder (a first start: the saves are created), and the level once more
# on the saves an earlier run left (as a player starts it); prints the median, fastest and slowest
# run, the CPU time, and how many shared libraries the level run mapped.
# With valgrind installed it also counts the instructions of one level run and of start-up alone
# (--version), which a loaded machine does not blur.
# usage: scripts/headless-speed.sh [EXE] [RUNS] [LEVELS]   (default: the release build, 5, 1-60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$root/build/release/app/shardfall}
runs=${2:-5}
levels=${3:-1-60}
[ -x "$exe" ] || { echo "no executable at $exe (build the release preset first)" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One timed run: prints "wall cpu gameSeconds". KEEP_SAVES=1 keeps the data folder of the last run.
measure() {
  local name=$1; shift
  [ "${KEEP_SAVES:-0}" = 1 ] || rm -rf "$work/data"
  local start end frames
  start=$(date +%s.%N)
  /usr/bin/time -f "%U %S" -o "$work/time" "$exe" "$@" --json --data-dir "$work/data" >"$work/out" 2>"$work/err" ||
    { echo "$name: the run failed:" >&2; cat "$work/err" >&2; exit 1; }
  end=$(date +%s.%N)
  frames=$(tail -n 1 "$work/out" | sed -n 's/.*"frames":\([0-9]*\).*/\1/p')
  read -r user sys <"$work/time"
  echo "$(echo "$end - $start" | bc -l) $(echo "$user + $sys" | bc -l) $(echo "$frames / 60" | bc -l)"
}

report() {
  local name=$1; shift
  measure "$name" "$@" >/dev/null  # warm-up: file cache and the first dynamic link
  for _ in $(seq "$runs"); do measure "$name" "$@"; done | sort -n >"$work/rows"
  awk -v name="$name" -v n="$runs" '
    { wall[NR] = $1; cpu[NR] = $2; game = $3 }
    END {
      m = int((n + 1) / 2)
      printf "%s: %.0f s of play; wall median %.3f s (%.3f to %.3f), cpu of that run %.2f s (10 ms steps); %.0fx real time (%.0fx to %.0fx)\n",
        name, game, wall[m], wall[1], wall[n], cpu[m], game / wall[m], game / wall[n], game / wall[1]
    }' "$work/rows"
}

# Instructions of one run, all threads, the dynamic loader included.
instructions() {
  rm -rf "$work/data"
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind" "$exe" "$@" --data-dir "$work/data" \
    >/dev/null 2>"$work/vg" || { echo "callgrind failed:" >&2; cat "$work/vg" >&2; exit 1; }
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/vg"
}

level=(--headless --level 3 --taps 0.5,1.2,2.0,2.9,3.5 --frames 600 --seed 777)
echo "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $exe"
report "level 3, 5 taps, 600 frames" "${level[@]}"
KEEP_SAVES=1 report "level 3, 5 taps, 600 frames, existing saves" "${level[@]}"
libs=$(LD_DEBUG=files "$exe" "${level[@]}" --data-dir "$work/data" 2>&1 >/dev/null | grep -c 'generating link map' || true)
echo "shared libraries mapped by the level run: $libs"
report "bot, levels $levels" --autoplay --levels "$levels"
if command -v valgrind >/dev/null; then
  all=$(instructions "${level[@]}" --json)
  start=$(instructions --version)
  echo "instructions: level run $all, start-up alone (--version) $start ($(echo "100 * $start / $all" | bc) %)"
fi
