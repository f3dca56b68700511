#!/usr/bin/env bash
# Plays one move in the game's real SDL window under Xvfb: the mouse is driven with X events (xdotool), the window
# is captured with xwd and the pictures are checked by scripts/ci/window_drag.py (standard library only): the 64
# empty cells before the move, the dragged figure's colour on exactly its target cells after it, the score area
# changed, and the stored record in agreement. Skips with one line when Xvfb, xdotool, xwd or python3 is missing.
#
# Environment: WINDOW_TEST_BUILD_DIR (default build/ci, configured with the ci preset when missing),
# WINDOW_TEST_SEED (the headless game that plays the tutorial first, default 3). The screenshots of a failed run
# are kept in build/window-test-failure/.
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in Xvfb xdotool xwd python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "window-test: skipped ($tool is not installed)"
    exit 0
  fi
done

BUILD_DIR=${WINDOW_TEST_BUILD_DIR:-build/ci}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  if [ "$BUILD_DIR" = build/ci ]; then
    cmake --preset ci >/dev/null
  else
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
fi
cmake --build "$BUILD_DIR" --target blockwise -- -j"$(nproc)" >/dev/null
GAME=$BUILD_DIR/src/blockwise

work=$(mktemp -d)
xvfb=
cleanup()
{
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# A first game played headless passes the tutorial, so that the window opens on a plain classic game.
if ! BLOCKWISE_DATA_DIR=$work/data "$GAME" --headless --autoplay --games 1 --seed "${WINDOW_TEST_SEED:-3}" \
  >"$work/prepare.log" 2>&1; then
  echo "window-test: FAIL: the headless first game did not end well"
  tail -5 "$work/prepare.log"
  exit 1
fi

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "window-test: FAIL: Xvfb did not start: $(tail -2 "$work/xvfb.log")"
  exit 1
fi

if ! DISPLAY=:$(tr -d '[:space:]' <"$work/display") SDL_AUDIODRIVER=dummy \
  python3 scripts/ci/window_drag.py "$GAME" "$work/data" assets "$work"; then
  mkdir -p build/window-test-failure
  cp "$work"/*.xwd "$work"/game.log build/window-test-failure/ 2>/dev/null || true
  echo "window-test: screenshots (xwd) and the game log kept in build/window-test-failure/"
  exit 1
fi
