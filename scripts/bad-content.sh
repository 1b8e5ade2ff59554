#!/usr/bin/env bash
# Damaged content over the whole pack: scripts/bad-content.sh [JOBS]
# 1. Every picture that each screen and cooking step reads, in turn garbage, cut short, claiming
#    a huge size or the largest allowed, a folder or missing: every screen must still be built
#    (stand-ins where pictures fail) and say which picture failed.
# 2. Whole games through the desktop runner: each kind of damage to all the pictures of one
#    screen or step at once, and a header claiming 16384 x 16384 on each picture alone; each game
#    must get past that stage and reach the next. JOBS processes (default nproc) share the cases.
# Prints the cases tried and the time taken; exits 1 when any failed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
start=$(date +%s)
cmake --preset dev >/dev/null
cmake --build --preset dev -j8 --target game_tests e2e_tests yumbelle content_pack >/dev/null
YUMBELLE_BAD_CONTENT=all build/dev/tests/game_tests --gtest_filter='BadContentTest.*' --gtest_brief=1

work=$(mktemp -d /tmp/yumbelle-bad-content-XXXXXX)
trap 'rm -rf "$work"' EXIT
pids=()
for ((shard = 0; shard < jobs; shard++)); do
  YUMBELLE_BAD_CONTENT=all GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard LP_NUM_THREADS=0 \
    nice build/dev/tests/e2e_tests --gtest_filter='All/Every*' --gtest_brief=1 \
    >"$work/$shard.out" 2>&1 &
  pids+=($!)
done
status=0
for ((shard = 0; shard < jobs; shard++)); do
  wait "${pids[$shard]}" || status=1
done
cat "$work"/*.out | grep -E '^\[  FAILED  \]|Failure' || true
passed=$(cat "$work"/*.out | sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' | awk '{s += $1} END {print s + 0}')
skipped=$(cat "$work"/*.out | sed -n 's/^\[  SKIPPED \] \([0-9]*\) test.*/\1/p' | awk '{s += $1} END {print s + 0}')
echo "bad content games: $passed passed, $skipped skipped (no such stage or picture), in $(($(date +%s) - start)) s"
exit "$status"
