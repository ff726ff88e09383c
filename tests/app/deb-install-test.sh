#!/usr/bin/env bash
# Makes the Debian package of a build tree with CPack, installs it with dpkg into a temporary root,
# and plays level 1 with the installed game from another folder: the assets must be found beside
# the installed executable, not in the source or build tree.
# Usage: tests/app/deb-install-test.sh BUILD_DIR    (exit 77: skipped, a tool is missing)
set -euo pipefail
build=$(cd "${1:?build dir}" && pwd)
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Quick to make: gzip at its fastest (the sanitised build is large).
timeout 240 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" \
  -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip -D CPACK_THREADS=4 >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(find "$work/out" -maxdepth 1 -name 'shardfall_*.deb' | head -n 1)
[ -n "$deb" ] || { cat "$work/cpack.log"; echo "no package was made"; exit 1; }
echo "== dpkg -I $(basename "$deb")"
dpkg-deb -I "$deb" | grep -vE '^ (new Debian package|size|Installed-Size)'
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2' || { echo "the dependencies were not computed"; exit 1; }
# The video module's own libraries count too, though the game does not link them.
dpkg-deb -f "$deb" Depends | grep -q 'libavcodec' || { echo "the video module's dependencies are missing"; exit 1; }
dpkg-deb -f "$deb" Depends | grep -q 'libepoxy' || { echo "the GL module's dependencies are missing"; exit 1; }
dpkg-deb -f "$deb" Depends | grep -q 'libssl' || { echo "the crypto module's dependencies are missing"; exit 1; }

root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The temporary root has none of the libraries, so its dependency check is skipped.
dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log"; exit 1; }
for f in usr/bin/shardfall usr/bin/libshardfall_video.so usr/bin/libshardfall_gl.so usr/bin/libshardfall_crypto.so \
         usr/share/shardfall/assets/scenes/LoginUI.scene.json \
         usr/share/applications/shardfall.desktop usr/share/icons/hicolor/256x256/apps/shardfall.png; do
  [ -e "$root/$f" ] || { echo "missing from the package: /$f"; exit 1; }
done

mkdir "$work/elsewhere"
cd "$work/elsewhere"
"$root/usr/bin/shardfall" --help | grep -F -- "$root/usr/share/shardfall/assets" >/dev/null ||
  { echo "the installed game does not look for its assets beside itself:"; "$root/usr/bin/shardfall" --help; exit 1; }
out=$(timeout 120 "$root/usr/bin/shardfall" --headless --json --level 1 --taps 0.5,1.0,2.2 --data-dir "$work/data")
echo "== played: $out"
grep -q '"level":1' <<<"$out" && grep -q '"outcome"' <<<"$out" || { echo "the installed game did not play level 1"; exit 1; }
# The content check decodes the house ads' clips: the installed video module is found and works.
check=$("$root/usr/bin/shardfall" --check-content) || { echo "the installed game's content check failed:"; echo "$check"; exit 1; }
echo "== $check" | tail -n 1
# A picture drawn offscreen: the installed GL module is found and draws.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$root/usr/bin/shardfall" --screenshot "$work/shot.png" --frames 2 \
  --data-dir "$work/data" >/dev/null || { echo "the installed game could not draw"; exit 1; }
[ -s "$work/shot.png" ] || { echo "the installed game drew no picture"; exit 1; }
