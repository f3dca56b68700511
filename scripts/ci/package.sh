#!/usr/bin/env bash
# Builds the Debian package from a preset's build (ci unless BLOCKWISE_PACKAGE_PRESET says otherwise), unpacks it
# into a temporary root and checks what it holds: the installed game starts headless from there and finds its
# own data, the desktop entry is valid and the icon files are PNG pictures of the right sizes.
set -euo pipefail
cd "$(dirname "$0")/../.."

preset="${BLOCKWISE_PACKAGE_PRESET:-ci}"
build="build/${preset}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "package: FAIL: $*" >&2; failures=$((failures + 1)); }

echo "package: building the game and its icon in ${build}"
cmake --preset "$preset" >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; exit 1; }
cmake --build --preset "$preset" --target blockwise blockwise-icons -- -j"$(nproc)" >"$work/build.log" 2>&1 \
  || { tail -n 40 "$work/build.log" >&2; exit 1; }

echo "package: cpack -G DEB"
(cd "$build" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
deb="$(find "$work/package" -maxdepth 1 -name 'blockwise_*.deb' | head -n 1)"
[ -n "$deb" ] || { cat "$work/cpack.log" >&2; echo "package: FAIL: no blockwise_*.deb was made" >&2; exit 1; }
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

[ "$(dpkg-deb -f "$deb" Package)" = blockwise ] || fail "the package is not named blockwise"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libsodium fonts-dejavu-core; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks ${library}: ${depends}"
done

root="$work/root"
dpkg -x "$deb" "$root"
game="$root/usr/bin/blockwise"
[ -x "$game" ] || fail "no executable at /usr/bin/blockwise"
[ -f "$root/usr/share/blockwise/assets/config/GameConfig.json" ] || fail "the game's data is not under /usr/share/blockwise/assets"

desktop="$root/usr/share/applications/blockwise.desktop"
if [ ! -f "$desktop" ]; then
  fail "no desktop entry at /usr/share/applications/blockwise.desktop"
else
  grep -qx 'Exec=blockwise' "$desktop" || fail "the desktop entry does not start blockwise"
  grep -qx 'Icon=blockwise' "$desktop" || fail "the desktop entry does not name the blockwise icon"
  if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
  else
    echo "package: desktop-file-validate is not installed; the desktop entry was not validated"
  fi
fi

for size in 16 32 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/blockwise.png"
  if [ ! -f "$icon" ]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  # A PNG starts with its signature and then the IHDR chunk: width and height as 32-bit big-endian numbers.
  signature="$(od -An -tx1 -N8 "$icon" | tr -d ' \n')"
  [ "$signature" = 89504e470d0a1a0a ] || fail "the ${size}x${size} icon is not a PNG"
  width=$((16#$(od -An -tx1 -j16 -N4 "$icon" | tr -d ' \n')))
  height=$((16#$(od -An -tx1 -j20 -N4 "$icon" | tr -d ' \n')))
  [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] || fail "the ${size}x${size} icon is ${width}x${height}"
done

echo "package: starting the installed game headless for 120 frames"
mkdir -p "$work/data"
status=0
BLOCKWISE_DATA_DIR="$work/data" env -u BLOCKWISE_ASSETS_DIR "$game" --headless --frames 120 >"$work/run.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the installed game exited with ${status}"
if grep -qiE '\b(error|critical)\b' "$work/run.log"; then
  fail "the installed game logged errors"
fi
grep -qF "Assets from $root/usr/share/blockwise/assets" "$work/run.log" \
  || fail "the installed game did not read its own data under $root/usr/share/blockwise/assets"
if [ "$failures" -gt 0 ]; then
  echo "--- output of the installed game ---" >&2
  cat "$work/run.log" >&2
  echo "package: ${failures} check(s) failed" >&2
  exit 1
fi
echo "package: OK"
