#!/usr/bin/env bash
# Random play: scripts/monkey.sh [SEEDS] [EVENTS] [BUILD_DIR]
# Plays seeds 1..SEEDS (default 5) of EVENTS random events each (default 100000), all at once,
# headless, and prints each run's events, screens reached and live counts. Exits 1 when a run
# crashed, hung (a frame over 5 s) or a sanitizer stopped it. BUILD_DIR defaults to build/dev
# (built first); build/asan runs under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-5}
events=${2:-100000}
build=${3:-build/dev}
if [ "$build" = build/dev ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j8 --target yumbelle >/dev/null
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
work=$(mktemp -d /tmp/yumbelle-monkey-XXXXXX)
trap 'rm -rf "$work"' EXIT
pids=()
for ((seed = 1; seed <= seeds; seed++)); do
  mkdir -p "$work/$seed/storage" "$work/$seed/writable"
  "$build/desktop/yumbelle" --monkey "$seed:$events" --storage "$work/$seed/storage" \
    --writable "$work/$seed/writable" --log "$work/$seed/log" >"$work/$seed/out" 2>"$work/$seed/err" &
  pids+=($!)
done
status=0
for ((seed = 1; seed <= seeds; seed++)); do
  rc=0
  wait "${pids[$((seed - 1))]}" || rc=$?
  cat "$work/$seed/out"
  if [ "$rc" -ne 0 ]; then
    echo "monkey seed $seed: exit status $rc" >&2
    tail -40 "$work/$seed/err" >&2
    tail -20 "$work/$seed/log" >&2
    status=1
  fi
done
exit "$status"
