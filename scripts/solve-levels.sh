#!/bin/bash
# Solves the whole level set with the level solver, four levels at a time, stores the best winning
# schedule of each in tools/level-solver/solutions.json, then replays them all and prints the table
# (level, bullets of the best schedule, bullets given, share of random casual schedules that clear
# it, whether one tap clears it).
#   scripts/solve-levels.sh [LEVELS] [SAMPLES]      e.g. scripts/solve-levels.sh 1-60 40
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$repo/build/release}
solutions=$repo/tools/level-solver/solutions.json
cmake --build "$build" --target level-solver >/dev/null
solver=$build/tools/level-solver/level-solver
n=$(python3 -c "import json;print(len(json.load(open('$repo/assets/GameConfigData/LevelData.json.txt'))))")
range=${1:-1-$n}
samples=${2:-40}
first=${range%-*}
last=${range#*-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=${JOBS:-4}
for ((j = 0; j < jobs; j++)); do
  (
    for ((l = first + j; l <= last; l += jobs)); do
      SDL_VIDEODRIVER=offscreen "$solver" solve --levels "$l" --samples "$samples" --solutions "$work/part$j.json" |
        tail -n +2
    done
  ) &
done
wait
python3 - "$solutions" "$work"/part*.json <<'PY'
import json, sys
out, parts = sys.argv[1], sys.argv[2:]
try:
    doc = json.load(open(out))
except (OSError, ValueError):
    doc = {"levels": []}
rows = {r["level"]: r for r in doc.get("levels", [])}
for p in parts:
    for r in json.load(open(p)).get("levels", []):
        rows[r["level"]] = r
doc["levels"] = [rows[k] for k in sorted(rows)]
doc.setdefault("seed", 12345)
doc.setdefault("frameTime", "1/60")
with open(out, "w") as f:
    json.dump(doc, f, indent=1)
    f.write("\n")
PY
SDL_VIDEODRIVER=offscreen "$solver" check --solutions "$solutions"
