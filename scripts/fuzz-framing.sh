#!/usr/bin/env bash
# Fuzzes the response framer: whole-stream and piecewise decoding must agree.
# Usage: scripts/fuzz-framing.sh [executions, default 1000000]
# Crashing inputs land in build/fuzz/artifacts/; turn each into a case in
# tests/game/net/ResponseFramerTest.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-1000000}"
SHARDFALL_PACKAGES="build extras" scripts/setup.sh -
OUT=build/fuzz
mkdir -p "$OUT/corpus" "$OUT/artifacts"

clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -DSPDLOG_COMPILED_LIB -DSPDLOG_FMT_EXTERNAL -DSPDLOG_SHARED_LIB -DFMT_SHARED \
  -I. -Iengine/include \
  tests/fuzz/FramingFuzz.cpp game/net/ResponseFramer.cpp engine/src/core/Log.cpp \
  -lspdlog -lfmt -pthread -o "$OUT/framing_fuzz"

# Seeds: a room packet, a chat packet, two packets back to back, a short-length packet.
seed() { printf "$2" > "$OUT/corpus/$1"; }
seed room   '\x00\x05\x01\x00\x00\x00\x13\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x02ok'
seed chat   '\x01\x09\x01\x00\x00\x00\x14\x00\x00\x00\xc9\x00\x00\x00\x07\x00\x00\x00\x03abc'
seed pair   '\x00\x21\x01\x00\x00\x00\x11\x00\x00\x00\x31\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x12\x00\x00\x00\x04\x00\x00\x00\x01\x00\x00\x00\x01z'
seed short  '\x00\x03\x01\x00\x00\x00\x10\x00\x00\x00\x31\x00\x00\x00\x00\x00\x00\x00\x00'
seed noflag '\x00\x07\x00\x00\x00\x00\x11\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00\x09'

set +e
"$OUT/framing_fuzz" -runs="$RUNS" -seed=1 -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$OUT/artifacts/" "$OUT/corpus" 2>&1 | tee "$OUT/fuzz.log" | grep -E "^(#[0-9]+ +DONE|Done|stat::|==.*ERROR|SUMMARY)" 
status=${PIPESTATUS[0]}
set -e
execs=$(grep -oE "stat::number_of_executed_units: [0-9]+" "$OUT/fuzz.log" | grep -oE "[0-9]+$" || echo "?")
echo "executions: $execs"
crashes=$(find "$OUT/artifacts" -type f | wc -l)
echo "findings: $crashes crashing input(s) in $OUT/artifacts"
exit "$status"
