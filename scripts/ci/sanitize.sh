#!/usr/bin/env bash
# Builds the game, its tests and tools with AddressSanitizer and UndefinedBehaviorSanitizer (the `asan` preset),
# runs every test, then plays a few headless games on a fresh data folder. Any sanitizer report fails the step.
# Usage: scripts/ci/sanitize.sh   (JOBS=N to limit parallel jobs; logs go to build/asan/ci-*.log)
set -euo pipefail
cd "$(dirname "$0")/../.."

jobs="${JOBS:-$(nproc)}"
build=build/asan
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

step() { printf 'sanitize: %s (%ds)\n' "$1" "$SECONDS"; }
fail() {
  echo "sanitize: FAILED: $1 (log: $2)" >&2
  grep -a -m 20 -E "ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY:|FAILED|error:" "$2" >&2 || tail -n 30 "$2" >&2
  exit 1
}

step "configure"
mkdir -p "$build"
cmake --preset asan >"$build/ci-configure.log" 2>&1 || fail "configure" "$build/ci-configure.log"
step "build with -j$jobs"
cmake --build --preset asan -- -j"$jobs" >"$build/ci-build.log" 2>&1 || fail "build" "$build/ci-build.log"

step "tests"
if ! ctest --preset asan -j"$jobs" >"$build/ci-tests.log" 2>&1; then
  fail "tests" "$build/ci-tests.log"
fi
grep -a -E "tests passed|tests failed" "$build/ci-tests.log" || true
if grep -a -q -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$build/ci-tests.log"; then
  fail "sanitizer report in the tests" "$build/ci-tests.log"
fi

step "autoplay"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
log="$build/ci-autoplay.log"
if ! BLOCKWISE_DATA_DIR="$data" "$build/src/blockwise" --headless --autoplay --games 3 --quest-levels 2 --seed 1 \
    >"$log" 2>&1; then
  fail "autoplay" "$log"
fi
if grep -a -q -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$log"; then
  fail "sanitizer report in the autoplay" "$log"
fi
if ! grep -a -q "^Game 3:" "$log" || ! grep -a -q "^Quest .* level .*:" "$log"; then
  fail "autoplay did not finish its games" "$log"
fi
grep -a -E "^(Game|Quest) " "$log"
step "clean"
