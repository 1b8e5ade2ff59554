#!/usr/bin/env bash
# Damaged content over the whole pack: scripts/bad-content.sh
# 1. Every picture that each screen and cooking step reads, in turn garbage, cut short, claiming
#    a huge size or the largest allowed, a folder or missing: every screen must still be built
#    (stand-ins where pictures fail) and say which picture failed; and every decoration item
#    chosen with its picture broken each way is placed at its listed size. One process, seconds.
# 2. Whole games through the desktop runner, every flavour of both treats: each kind of damage to
#    all the pictures of one screen, step or dialog at once, and a header claiming 16384 x 16384
#    on each picture the games read, alone; each game must get past that stage and stand at the
#    next checkpoint where the game with the whole pack does.
# JOBS processes (default: the cores this process may run on, so `taskset -c 2-11` gives 10)
# share the games (15 to 25 minutes with JOBS=6 on a busy machine). The pictures no game reads
# are counted (decoration items the games never place, tried in process, the music-off button,
# the desktop icons). Prints every failed case by name and a summary; exits 1 when any failed,
# keeping the output.
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# > 0)); then
  echo "usage: [JOBS=n] scripts/bad-content.sh" >&2
  exit 2
fi
jobs=${JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "bad-content: JOBS must be a positive number, not '$jobs'" >&2
  exit 2
fi
start=$(date +%s)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target game_tests e2e_tests yumbelle content_pack >/dev/null

work=$(mktemp -d /tmp/yumbelle-bad-content-XXXXXX)
trap 'rm -rf "$work"' EXIT

# 1. In process.
status=0
YUMBELLE_BAD_CONTENT=all build/dev/tests/game_tests --gtest_filter='BadContentTest.*' \
  >"$work/screens.out" 2>&1 || status=1
screens=$(sed -n 's/^bad content: .*, \([0-9]*\) cases tried$/\1/p' "$work/screens.out")
items=$(sed -n 's/^bad content: \([0-9]*\) decoration items chosen.*/\1/p' "$work/screens.out")
if ((status != 0)); then
  # Each failure's trace names the screen, the picture and the damage.
  grep -A1 '^Google Test trace:' "$work/screens.out" | sed -n 's/^.*BadContentTest\.cpp:[0-9]*: //p' |
    sort -u | sed 's/^/bad-content screen case FAILED: /' | grep . || tail -n 40 "$work/screens.out"
fi

# 2. Whole games, in JOBS processes that share the cases: every flavour of both treats played
# once to learn its stages (what it reads where), then the cases.
export YUMBELLE_BAD_CONTENT=all YUMBELLE_BAD_CONTENT_STAGES="$work/stages" LP_NUM_THREADS=0
mkdir "$work/stages"
games_status=0
in_shards() { # FILTER NAME: the e2e tests FILTER in JOBS processes, their output in NAME-n.out
  local pids=() shard
  for ((shard = 0; shard < jobs; shard++)); do
    GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard \
      build/dev/tests/e2e_tests --gtest_filter="$1" >"$work/$2-$shard.out" 2>&1 &
    pids+=($!)
  done
  for ((shard = 0; shard < jobs; shard++)); do
    wait "${pids[$shard]}" && continue
    local code=$?
    games_status=1
    if ((code > 128)); then
      echo "bad-content: process $2-$shard died of signal $((code - 128)) in" \
        "$({ grep '^\[ RUN' "$work/$2-$shard.out" || true; } | tail -n 1 | sed 's/^.*\] //')"
    fi
  done
}
in_shards 'All/LearnGame*' learn
learnt=$(find "$work/stages" -name '*.json' | wc -l)
if ((games_status != 0)); then
  echo "bad-content: the games could not all be learnt ($learnt were):"
  { grep -hE 'Failure|^\[  FAILED  \]' "$work"/learn-*.out || true; } | sort -u
fi
in_shards 'All/Every*' games
cat "$work"/games-*.out >"$work/games.out"
passed=$(grep -c '^bad-content case .*: passed$' "$work/games.out" || true)
failed=$(grep -c '^bad-content case .*: FAILED$' "$work/games.out" || true)
unread=$(grep -c '^bad-content picture no game reads: ' "$work/games.out" || true)
# A shard that failed outside any case (it crashed, or could not learn the stages).
broken=$({ grep -E '^\[  FAILED  \] All/' "$work/games.out" || true; } | sort -u | wc -l)
if ((games_status != 0 || failed > 0)); then
  { grep -E '^bad-content case .*: FAILED$|^\[  FAILED  \] All/' "$work/games.out" || true; } |
    sort -u
  if ((failed == 0)); then
    tail -n 40 "$work/games.out"
  fi
fi

echo "bad content, in process: ${screens:-?} screen builds and ${items:-?} decoration items" \
  "chosen, $([ $status = 0 ] && echo passed || echo FAILED)"
echo "bad content, games played past a stage: $((passed + failed)) cases, $passed passed," \
  "$failed failed ($broken gtest tests failed)"
echo "bad content: $learnt games learnt; $unread pictures of the pack no game reads (no stage" \
  "to play them past)"
echo "bad content: $jobs jobs, $(($(date +%s) - start)) s"
if ((status != 0 || games_status != 0 || failed > 0 || passed == 0)); then
  # The processes' output (each failed case with its game's timeline) stays for a look.
  trap - EXIT
  echo "bad content: FAILED; the output is kept in $work"
  exit 1
fi
