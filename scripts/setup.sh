#!/usr/bin/env bash
# Installs the missing Debian packages of the packages.txt groups a command needs, then configures
# and builds one preset, quietly: the logs are kept in build/PRESET/ and shown when a step fails.
# Usage: scripts/setup.sh PRESET [TARGET...]   (PRESET "-": install the packages only)
#   SHARDFALL_PACKAGES   the groups to install (default: "play build test")
#   SHARDFALL_CONFIGURE  extra CMake options; when set, the preset is configured again with them
#   CMAKE_BUILD_PARALLEL_LEVEL  build jobs (default: every core)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:?preset}
shift
groups=${SHARDFALL_PACKAGES:-play build test}

# The packages of the wanted groups: "[group]" lines start a group; "#" starts a comment.
mapfile -t wanted < <(awk -v groups=" $groups " '
  { sub(/#.*/, ""); gsub(/^[ \t]+|[ \t]+$/, "") }
  /^\[.*\]$/ { group = substr($0, 2, length($0) - 2); next }
  $0 != "" && index(groups, " " group " ") { print $1 }' "$root/packages.txt" | sort -u)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
mkdir -p "$root/build"
log="$root/build/setup-packages.log"
if ((${#missing[@]})); then
  echo "installing ${#missing[@]} Debian packages ($groups): ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  if ! { "${sudo_cmd[@]}" apt-get update -qq &&
         DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
       >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "installing the packages failed; the whole log is $log" >&2
    exit 1
  fi
fi

[ "$preset" != "-" ] || exit 0

cd "$root"
mkdir -p "build/$preset"
if [ ! -f "build/$preset/CMakeCache.txt" ] || [ -n "${SHARDFALL_CONFIGURE:-}" ]; then
  # shellcheck disable=SC2086 # the extra options are words
  if ! cmake --preset "$preset" ${SHARDFALL_CONFIGURE:-} >"build/$preset/configure.log" 2>&1; then
    cat "build/$preset/configure.log" >&2
    exit 1
  fi
fi
targets=()
(($#)) && targets=(--target "$@")
echo "building ${*:-everything} ($preset)"
if ! cmake --build "build/$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}" \
     >"build/$preset/build.log" 2>&1; then
  grep -E -A12 "error|FAILED" "build/$preset/build.log" | head -n 80 >&2 || tail -n 40 "build/$preset/build.log" >&2
  echo "the build failed; the whole log is build/$preset/build.log" >&2
  exit 1
fi
