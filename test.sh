#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, runs every test through CTest, then the
# checks that need the whole game as a process: kills at random moments and resumes, a figure dragged in the real
# window under Xvfb, its Debian package installed into a temporary root, a short run of every fuzz target, and,
# when time allows, the whole suite and an autoplay under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

# The sanitizer build takes about 25 minutes on 2 cores; it starts only while the run is young enough to end
# well inside CI's 90 minutes.
SANITIZE_START_LIMIT_MINUTES=${SANITIZE_START_LIMIT_MINUTES:-40}

./scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci -- -j"$(nproc)"
ctest --preset ci -j"$(nproc)"
./scripts/ci/kill-resume.sh
./scripts/ci/window-test.sh
./scripts/ci/package.sh
./scripts/ci/fuzz.sh
if (( SECONDS < SANITIZE_START_LIMIT_MINUTES * 60 )); then
  ./scripts/ci/sanitize.sh
else
  echo "sanitize: skipped, $((SECONDS / 60)) minutes have passed (limit ${SANITIZE_START_LIMIT_MINUTES}); run scripts/ci/sanitize.sh on its own"
fi
