#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly + WebGL 2) into build/web/site.
#   scripts/web.sh           build
#   scripts/web.sh --serve   build, then serve it on http://127.0.0.1:8080 (PORT=... to change)
#   scripts/web.sh --test    build, then run the smoke test in headless Chromium
# The outside libraries are built with emcc from Debian's source packages into a cached prefix
# (build/web-deps/<their versions>), so only a version change rebuilds them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-}
jobs=${JOBS:-$(nproc)}  # JOBS=5 on a machine shared with other builds
case "$mode" in "" | --serve | --test) ;; *) echo "usage: scripts/web.sh [--serve | --test]" >&2; exit 2 ;; esac

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

wanted=(emscripten nodejs dpkg-dev tcl ninja-build cmake nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libstb-dev
  fonts-dejavu-core python3)
[ "$mode" = --test ] && wanted+=(chromium)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages need a deb-src entry; it mirrors the system's own deb entries.
sources=/etc/apt/sources.list.d/shardfall-src.sources
if ! apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1; then
  [ -f /etc/apt/sources.list.d/debian.sources ] || { echo "no /etc/apt/sources.list.d/debian.sources to mirror" >&2; exit 1; }
  echo "adding deb-src entries ($sources)"
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | "${sudo_cmd[@]}" tee "$sources" >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
fi

export NODE_PATH=/usr/share/nodejs  # emcc's JS optimiser finds acorn there
packages=(libsdl2 libsdl2-mixer box2d sqlite3 openssl pugixml ffmpeg)
# awk reads to the end: leaving early would make apt-cache die of a closed pipe.
versions=$(for p in "${packages[@]}"; do apt-cache showsrc "$p" | awk -v p="$p" '/^Version:/ && !v { v = $2 } END { print p "=" v }'; done)
key=$( (echo "$versions"; emcc --version | head -1) | sha256sum | cut -c1-16)
deps="$root/build/web-deps"
prefix="$deps/$key"
export EM_CACHE="$deps/emcache"  # Debian's own cache is read-only
[ -d "$EM_CACHE" ] || { mkdir -p "$deps"; cp -r /usr/share/emscripten/cache "$EM_CACHE"; }

build_deps() {
  local src="$prefix.src"
  rm -rf "$src" "$prefix"
  mkdir -p "$src" "$prefix/include" "$prefix/lib"
  (cd "$src" && apt-get source -qq --download-only "${packages[@]}" >/dev/null 2>&1 || true)
  local tarball
  for p in sdl2 sdl2-mixer box2d sqlite3 openssl pugixml ffmpeg; do
    tarball=$(ls "$src"/*.orig.tar.* | grep "/lib${p}_\|/${p}_" | grep -v '\.asc$' | grep -v 'www' | head -1)
    [ -n "$tarball" ] || { echo "no source of $p was fetched" >&2; exit 1; }
    tar -xf "$tarball" -C "$src"
  done
  echo "building SDL2 for the web (a few minutes the first time)"
  emcmake cmake -S "$src"/SDL2-* -B "$src/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF >"$src/sdl.log" 2>&1
  ninja -C "$src/sdl-build" install >>"$src/sdl.log" 2>&1
  echo "building SDL2_mixer for the web (WAV, and Ogg Vorbis through its own stb_vorbis)"
  emcmake cmake -S "$src"/SDL2_mixer-* -B "$src/mixer-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON >"$src/mixer.log" 2>&1
  ninja -C "$src/mixer-build" install >>"$src/mixer.log" 2>&1
  echo "building Box2D for the web"
  emcmake cmake -S "$src"/box2d-* -B "$src/box2d-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBUILD_SHARED_LIBS=OFF >"$src/box2d.log" 2>&1
  ninja -C "$src/box2d-build" install >>"$src/box2d.log" 2>&1
  echo "building SQLite for the web"
  # No write-ahead log in the browser: it needs shared memory the browser's file system lacks.
  (mkdir -p "$src/sqlite-build" && cd "$src/sqlite-build" && "$src"/sqlite3-*/configure >"$src/sqlite.log" 2>&1 &&
    make sqlite3.c >>"$src/sqlite.log" 2>&1 &&
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL &&
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h "$prefix/include/")
  echo "building OpenSSL's libcrypto for the web"
  (cd "$src"/openssl-* && ./Configure linux-generic32 no-asm no-threads no-shared no-tests no-engine no-dso \
    no-sock no-ui-console no-afalgeng no-async --prefix="$prefix" --libdir=lib CC=emcc AR=emar RANLIB=emranlib \
    >"$src/openssl.log" 2>&1 && make -j"$jobs" build_generated libcrypto.a >>"$src/openssl.log" 2>&1 &&
    cp libcrypto.a "$prefix/lib/" && cp -r include/openssl "$prefix/include/")
  echo "building pugixml for the web"
  (cd "$src"/pugixml-* && em++ -O2 -c src/pugixml.cpp -o pugixml.o && emar rcs "$prefix/lib/libpugixml.a" pugixml.o &&
    cp src/pugixml.hpp src/pugiconfig.hpp "$prefix/include/")
  echo "building FFmpeg's VP8 and Vorbis decoders for the web (the house ads)"
  (cd "$src"/ffmpeg-* && emconfigure ./configure --prefix="$prefix" --target-os=none --arch=x86_32 --enable-cross-compile \
    --cc=emcc --cxx=em++ --ar=emar --ranlib=emranlib --nm=emnm --disable-asm --disable-x86asm --disable-inline-asm \
    --disable-stripping --disable-programs --disable-doc --disable-debug --disable-pthreads --disable-w32threads \
    --disable-os2threads --disable-network --disable-everything --disable-autodetect --enable-decoder=vp8,vorbis \
    --enable-demuxer=matroska --enable-parser=vp8,vorbis --enable-protocol=file --enable-swscale --enable-swresample \
    --disable-avdevice --disable-avfilter --disable-postproc >"$src/ffmpeg.log" 2>&1 &&
    emmake make -j"$jobs" install >>"$src/ffmpeg.log" 2>&1)
  # Header-only libraries come from Debian's packages as they are.
  for h in nlohmann spdlog fmt CLI stb; do cp -r "/usr/include/$h" "$prefix/include/"; done
  mkdir -p "$prefix/share/fonts" && cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$prefix/share/fonts/"
  rm -rf "$src"
  echo "$versions" >"$prefix/VERSIONS"
}
[ -f "$prefix/VERSIONS" ] || build_deps

cd "$root"
export SHARDFALL_WEB_PREFIX="$prefix"
[ -f build/web/CMakeCache.txt ] || cmake --preset web >/dev/null
cmake --build build/web -j "$jobs"
site="$root/build/web/site"
ls -l "$site"/shardfall.{js,wasm,data} | awk '{ print $5, $9 }'

case "$mode" in
--serve)
  port=${PORT:-8080}
  echo "serving $site on http://127.0.0.1:$port/"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
  ;;
--test)
  "$root/scripts/setup.sh" release shardfall >/dev/null
  exec node --experimental-websocket "$root/tests/web/smoke.mjs" "$site" "$root/build/release/app/shardfall"
  ;;
esac
