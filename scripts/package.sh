#!/usr/bin/env bash
# Builds the game (optimised) and makes its Debian package: build/release/shardfall_VERSION_ARCH.deb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# "test" brings `file`, which CPack reads the executable with.
SHARDFALL_PACKAGES="play build test" "$root/scripts/setup.sh" release shardfall
cd "$root/build/release"
cpack -G DEB -D CPACK_DEBIAN_COMPRESSION_TYPE=xz >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
ls "$root"/build/release/shardfall_*.deb
