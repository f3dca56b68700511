#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan, the `fuzz` preset) and runs each for FUZZ_SECONDS seconds
# (default 45), two at a time, from its committed seed corpus under fuzz/corpus/<target>/. A crash, leak,
# sanitizer report or timeout fails the step and prints the path of the reproducing input.
# Usage: scripts/ci/fuzz.sh [target ...]   (FUZZ_SECONDS, FUZZ_PARALLEL=2, JOBS=N)
# Reproduce: build/fuzz/fuzz/<target> <reproducer>
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds="${FUZZ_SECONDS:-45}"
parallel="${FUZZ_PARALLEL:-2}"
jobs="${JOBS:-$(nproc)}"
build=build/fuzz
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: skipped: clang++ is not installed (scripts/install-deps.sh installs it)"
  exit 0
fi

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in fuzz/*Fuzz.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

# Only the targets and the libraries they link: the window backend and the game program are not needed here.
echo "fuzz: configure and build with -j$jobs (${SECONDS}s)"
mkdir -p "$build"
if ! { cmake --preset fuzz && cmake --build --preset fuzz --target "${targets[@]}" -- -j"$jobs"; } \
    >"$build/ci-build.log" 2>&1; then
  echo "fuzz: FAILED: build (log: $build/ci-build.log)" >&2
  grep -a -m 20 -E "error:|FAILED" "$build/ci-build.log" >&2 || tail -n 30 "$build/ci-build.log" >&2
  exit 1
fi

# The design data files are larger than any record.
max_len() {
  case "$1" in
    ConfigLoaderFuzz) echo 40000 ;;
    *) echo 8192 ;;
  esac
}

run_target() {
  local name="$1"
  local work="$build/corpus/$name" artifacts="$build/artifacts/$name/" log="$build/$name.log"
  rm -rf "$artifacts"
  mkdir -p "$work" "$artifacts"
  local rc=0
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    "$build/fuzz/$name" -max_total_time="$seconds" -max_len="$(max_len "$name")" -timeout=10 \
    -rss_limit_mb=2048 -dict=fuzz/blockwise.dict -artifact_prefix="$artifacts" -print_final_stats=1 \
    "$work" "fuzz/corpus/$name" >"$log" 2>&1 || rc=$?
  local runs
  runs="$(grep -a -o -E "stat::number_of_executed_units: *[0-9]+" "$log" | grep -o -E "[0-9]+$" || echo "?")"
  if [ "$rc" -ne 0 ]; then
    echo "fuzz: $name FAILED (exit $rc, log: $log)"
    grep -a -m 12 -E "ERROR:|runtime error:|fuzz check failed|SUMMARY:|Test unit written|Base64" "$log" || tail -n 20 "$log"
    for reproducer in "$artifacts"*; do
      [ -e "$reproducer" ] && echo "fuzz: reproducer: $reproducer (run: $build/fuzz/$name $reproducer)"
    done
    return 1
  fi
  echo "fuzz: $name ok ($runs inputs in ${seconds}s)"
}

echo "fuzz: ${#targets[@]} targets, ${seconds}s each, $parallel at a time (${SECONDS}s)"
failed=0
running=0
for name in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/$name" ]; then
    echo "fuzz: $name: no such target" >&2
    failed=1
    continue
  fi
  run_target "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
echo "fuzz: done in ${SECONDS}s"
exit "$failed"
