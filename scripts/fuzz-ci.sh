#!/usr/bin/env bash
# Continuous integration's fuzzing: every libFuzzer target for 30 s (FUZZ_SECONDS), all at once.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
targets=(image settings input_script user_dirs favorites)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null
# Built once here: the targets then only run, side by side.
pids=()
for t in "${targets[@]}"; do
  FUZZ_BUILT=1 bash scripts/fuzz.sh "$t" "$seconds" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
exit "$status"
