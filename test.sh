#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, runs every test through CTest, then the
# checks that need the whole game as a process: kills at random moments and resumes, a figure dragged in the real
# window under Xvfb, and its Debian package installed into a temporary root.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci -- -j"$(nproc)"
ctest --preset ci -j"$(nproc)"
./scripts/ci/kill-resume.sh
./scripts/ci/window-test.sh
./scripts/ci/package.sh
