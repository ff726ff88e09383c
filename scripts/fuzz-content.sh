#!/usr/bin/env bash
# Fuzzes every content loader (templates, scenes, level and config tables, physics settings, clips,
# pictures, fonts) for a set number of executions each, seeded from the game's own assets.
# Usage: scripts/fuzz-content.sh [executions per loader, default 1000000] [loader ...]
# Up to 4 loaders run at once. Crashing inputs land in build/fuzz-content/artifacts/<loader>/; turn
# each into a regular test with its minimised input (libFuzzer's -minimize_crash=1).
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-1000000}"
shift || true
LOADERS=("$@")
[[ ${#LOADERS[@]} -gt 0 ]] || LOADERS=(template scene leveltable table physics clip picture font)
OUT=build/fuzz-content

cmake -S . -B "$OUT/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DSHARDFALL_FUZZ=ON -DSHARDFALL_DEBUG_OPT=-O1 \
  -DSHARDFALL_SANITIZE=fuzzer-no-link,address,undefined >/dev/null
cmake --build "$OUT/build" -j4 --target content_fuzz >/dev/null
FUZZ="$OUT/build/tests/fuzz/content_fuzz"

seeds() {  # loader -> corpus folder
  local dir="$OUT/corpus/$1"
  mkdir -p "$dir"
  case $1 in
    template) find assets -name '*.prefab.json' -exec cp {} "$dir" \; ;;
    scene) cp assets/scenes/*.scene.json "$dir" ;;
    leveltable) cp assets/GameConfigData/*.json.txt "$dir" ;;
    table) cp tests/data/framework/Tables/*.txt "$dir" 2>/dev/null || true
           printf '{"r": {"MAIN_KEY": "7", "a": "12", "b": 1.5, "c": [1, "2"], "d": ["x"]}}' > "$dir/object" ;;
    physics) cp assets/ProjectSettings/physics.json "$dir" ;;
    clip) find assets tests/data -name '*.anim.json' -exec cp {} "$dir" \; ;;
    picture) find assets/Image -name '*.png' -size -8k | head -40 | xargs -I{} cp {} "$dir" ;;
    font) python3 tools/gen-tiny-font.py "$dir/tiny.ttf" ;;
  esac
  echo "$dir"
}

run() {
  local loader=$1 corpus max=65536
  corpus=$(seeds "$loader")
  mkdir -p "$OUT/artifacts/$loader"
  [[ $loader == picture ]] && max=16384
  [[ $loader == font ]] && max=4096
  SHARDFALL_FUZZ_LOADER=$loader "$FUZZ" -runs="$RUNS" -seed=1 -max_len=$max -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$OUT/artifacts/$loader/" "$corpus" >"$OUT/$loader.log" 2>&1 || true
  local execs secs crashes
  execs=$(grep -oE "stat::number_of_executed_units: +[0-9]+" "$OUT/$loader.log" | grep -oE "[0-9]+$" || echo "?")
  secs=$(grep -oE "stat::average_exec_per_sec: +[0-9]+" "$OUT/$loader.log" | grep -oE "[0-9]+$" || echo "?")
  crashes=$(find "$OUT/artifacts/$loader" -type f | wc -l)
  echo "$loader: $execs executions ($secs per second), $crashes finding(s)"
}

for loader in "${LOADERS[@]}"; do
  while [[ $(jobs -rp | wc -l) -ge 4 ]]; do wait -n; done
  run "$loader" &
done
wait
total=$(find "$OUT/artifacts" -type f | wc -l)
echo "findings: $total crashing input(s) in $OUT/artifacts"
[[ $total -eq 0 ]]
