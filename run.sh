#!/usr/bin/env bash
# Installs what is missing, builds the Release game and starts it; arguments go to the game
# (for example: ./run.sh --headless --frames 600, ./run.sh --screenshot out.png).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target blockwise -- -j"$(nproc)" >/dev/null
exec ./build/release/src/blockwise "$@"
