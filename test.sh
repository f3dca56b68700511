#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, runs every test through CTest, then the
# checks that need the whole game: its Debian package installed into a temporary root.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci -- -j"$(nproc)"
ctest --preset ci -j"$(nproc)"
./scripts/ci/package.sh
