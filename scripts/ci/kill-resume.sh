#!/usr/bin/env bash
# Kills the headless autoplaying game with SIGKILL at random moments (start-up, mid-turn, mid-animation, mid-write)
# and restarts it on the same data folder each time. After every kill the records are judged with the game's own
# readers (blockwise-records-check): every store parses, the user record and the mode records read, the game in
# progress is whole, the best score has not gone down; then the game is restarted headless on a copy of the folder
# and what it shows (field, tray, score, best score) must be exactly what the records hold.
#
# Environment: KILL_RESUME_KILLS (default 150, about 3-4 minutes on 2 cores), KILL_RESUME_KILLS_PER_FOLDER (a
# fresh data folder every so many kills, default 12, so that the tutorial and the first games are hit too),
# KILL_RESUME_MAX_DELAY_MS (default 2500), KILL_RESUME_SEED (default random; printed for replaying a failure),
# KILL_RESUME_BUILD_DIR (default build/ci, configured with the ci preset when missing).
# A failing folder is kept under build/kill-resume-failures/.
set -euo pipefail
cd "$(dirname "$0")/../.."

KILLS=${KILL_RESUME_KILLS:-150}
KILLS_PER_FOLDER=${KILL_RESUME_KILLS_PER_FOLDER:-12}
MAX_DELAY_MS=${KILL_RESUME_MAX_DELAY_MS:-2500}
SEED=${KILL_RESUME_SEED:-$((RANDOM * 32768 + RANDOM))}
BUILD_DIR=${KILL_RESUME_BUILD_DIR:-build/ci}
RESUME_FRAMES=300
FAILURES_DIR=build/kill-resume-failures

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  if [ "$BUILD_DIR" = build/ci ]; then
    cmake --preset ci >/dev/null
  else
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
fi
cmake --build "$BUILD_DIR" --target blockwise blockwise-records-check -- -j"$(nproc)" >/dev/null
GAME=$BUILD_DIR/src/blockwise
CHECK=$BUILD_DIR/tools/blockwise-records-check

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
RANDOM=$((SEED % 32768))

echo "kill-resume: $KILLS kills, seed $SEED"
killed=0
survived=0
completed=0
failed=0
best=0
folder=0
data=
start=$SECONDS

fail() # kill number, what, details
{
  failed=$((failed + 1))
  echo "FAIL at kill $1 ($2): $3"
  mkdir -p "$FAILURES_DIR"
  rm -rf "${FAILURES_DIR:?}/kill-$1"
  cp -a "$data" "$FAILURES_DIR/kill-$1"
}

for ((round = 1; round <= KILLS; round++)); do
  if (((round - 1) % KILLS_PER_FOLDER == 0)); then
    folder=$((folder + 1))
    data=$work/data-$folder
    mkdir -p "$data"
    best=0
  fi
  seed=$((RANDOM * 32768 + RANDOM))
  # A third of the kills land in the first 200 ms: start-up, loading, the first records written.
  if ((RANDOM % 3 == 0)); then
    delay=$((RANDOM % 200))
  else
    delay=$(((RANDOM * 32768 + RANDOM) % MAX_DELAY_MS))
  fi

  BLOCKWISE_DATA_DIR=$data "$GAME" --headless --autoplay --games 3 --quest-levels 3 --seed "$seed" \
    >"$work/run.log" 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  if kill -KILL "$pid" 2>/dev/null; then
    wait "$pid" 2>/dev/null || true
    killed=$((killed + 1))
    what="killed after $delay ms, seed $seed"
  else
    completed=$((completed + 1))
    what="ran to its end, seed $seed"
    if ! wait "$pid"; then
      fail "$round" "$what" "the game exited with an error: $(tail -3 "$work/run.log")"
      continue
    fi
  fi

  if ! summary=$("$CHECK" --data "$data" --best-at-least "$best"); then
    fail "$round" "$what" "records: $summary"
    continue
  fi
  best=$(grep -o '"best":[0-9]*' <<<"$summary" | cut -d: -f2 || true)
  best=${best:-0}

  rm -rf "$work/resume"
  cp -a "$data" "$work/resume"
  if ! BLOCKWISE_STATE_DUMP=$work/state.json BLOCKWISE_DATA_DIR=$work/resume "$GAME" --headless \
    --frames "$RESUME_FRAMES" >"$work/resume.log" 2>&1; then
    fail "$round" "$what" "the restarted game exited with an error: $(tail -3 "$work/resume.log")"
    continue
  fi
  if ! summary=$("$CHECK" --data "$data" --best-at-least "$best" --resumed "$work/state.json"); then
    fail "$round" "$what" "restart: $summary"
    continue
  fi
  if ! summary=$("$CHECK" --data "$work/resume" --best-at-least "$best"); then
    fail "$round" "$what" "records after the restart: $summary"
    continue
  fi
  # Writes cut short by a kill leave temporaries; the restarted game's stores clear them.
  if ! grep -q '"temporaries":0' <<<"$summary"; then
    fail "$round" "$what" "the restarted game left the temporaries of killed writes: $summary"
    continue
  fi
  if [[ $what == killed* ]]; then
    survived=$((survived + 1))
  fi
done

echo "survived $survived of $killed kills ($completed runs ended on their own, $folder data folders, $((SECONDS - start)) s)"
if ((failed > 0)); then
  echo "kill-resume: $failed failures; folders kept in $FAILURES_DIR; replay with KILL_RESUME_SEED=$SEED"
  exit 1
fi
