#!/usr/bin/env bash
# Random play: scripts/monkey.sh [SEEDS] [EVENTS] [BUILD_DIR]
# Plays seeds 1..SEEDS (default 5) of EVENTS random events each (default 100000), each from the
# launch and from every --start-at stage, all at once, headless, and prints each run's events,
# screens reached, favourites and album pictures kept and deleted, and live counts. Exits 1 when a run
# crashed, hung (a frame over 30 s) or a sanitizer stopped it. BUILD_DIR defaults to build/dev
# (built first); build/asan runs under the sanitizers. MONKEY_MUST_REACH names screens (layer
# classes) that the runs together must reach, or the script fails.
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
# Each seed plays from the launch, and again from every stage --start-at offers (the decoration
# of each treat, in a flavour of the seed's), so the later game gets its share of random play.
runs=()
for ((seed = 1; seed <= seeds; seed++)); do
  runs+=("$seed:" "$seed:decoration:cakepop:$((seed % 6))" "$seed:decoration:icecream:$((seed % 9))")
done
pids=()
for run in "${runs[@]}"; do
  seed=${run%%:*}
  start=${run#*:}
  dir="$work/${run//:/-}"
  mkdir -p "$dir/storage" "$dir/writable"
  extra=()
  [ -n "$start" ] && extra=(--start-at "$start")
  nice "$build/desktop/yumbelle" --monkey "$seed:$events" "${extra[@]}" --storage "$dir/storage" \
    --writable "$dir/writable" --log "$dir/log" >"$dir/out" 2>"$dir/err" &
  pids+=($!)
done
status=0
for i in "${!runs[@]}"; do
  run=${runs[$i]}
  dir="$work/${run//:/-}"
  rc=0
  wait "${pids[$i]}" || rc=$?
  echo "== seed ${run%%:*} from ${run#*:}"
  [ -z "${run#*:}" ] && echo "(the launch)"
  cat "$dir/out"
  if [ "$rc" -ne 0 ]; then
    echo "monkey $run: exit status $rc" >&2
    tail -40 "$dir/err" >&2
    tail -20 "$dir/log" >&2
    status=1
  fi
done
# What every run reached, together.
echo "== all runs: screens reached"
reached=$(cat "$work"/*/out | sed -n 's/^monkey screens ([0-9]*): //p' | tr ' ' '\n' | sort -u | tr '\n' ' ')
echo "$reached"
# MONKEY_MUST_REACH="DecorationLayer EatLayer": screens the runs together must have shown.
for screen in ${MONKEY_MUST_REACH:-}; do
  if [[ " $reached " != *" $screen "* ]]; then
    echo "monkey: no run reached $screen" >&2
    status=1
  fi
done
exit "$status"
