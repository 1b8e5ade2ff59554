#!/usr/bin/env bash
# Random play: scripts/monkey.sh [SEEDS] [EVENTS] [BUILD_DIR]
# Plays seeds 1..SEEDS (default 5) of EVENTS random events each (default 100000), each from the
# launch and from every --start-at stage, headless, MONKEY_JOBS runs at a time (default: the
# cores), and prints each run's events, screens reached, favourites and album pictures kept and
# deleted, and live counts. Exits 1 when a run crashed, hung (a frame over 30 s) or a sanitizer
# stopped it. BUILD_DIR defaults to build/dev (built first); build/asan runs under the
# sanitizers. MONKEY_FROM lists where each seed starts: "launch", "stepN:TREAT" or
# "decoration:TREAT" (the flavour is the seed's), default the launch, every cooking step and the
# decoration of both treats. MONKEY_MUST_REACH names screens (layer classes, and
# DecorationLayer:TREAT or EatLayer:TREAT for one treat's) that the runs together must reach, or
# the script fails; MONKEY_EACH_MUST_REACH names screens that every run from the launch must reach.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-5}
events=${2:-100000}
build=${3:-build/dev}
jobs=${MONKEY_JOBS:-$(nproc)}
from=${MONKEY_FROM:-launch step1:cakepop step2:cakepop step3:cakepop step4:cakepop decoration:cakepop
step1:icecream step2:icecream decoration:icecream}
if [ "$build" = build/dev ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j8 --target yumbelle >/dev/null
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt}
work=$(mktemp -d /tmp/yumbelle-monkey-XXXXXX)
trap 'rm -rf "$work"' EXIT
# A seed's start points: a later step and the decoration take a flavour of the seed's (the first
# step has its player pick one).
flavours() { case "$1" in *cakepop) echo 6 ;; *icecream) echo 9 ;; *) echo 1 ;; esac; }
runs=()
for ((seed = 1; seed <= seeds; seed++)); do
  for start in $from; do
    case "$start" in
      launch) runs+=("$seed:") ;;
      step1:*) runs+=("$seed:$start") ;;
      *) runs+=("$seed:$start:$((seed % $(flavours "$start")))") ;;
    esac
  done
done
play() {
  local run=$1 seed=${1%%:*} start=${1#*:}
  local dir="$work/${run//:/-}"
  local extra=()
  mkdir -p "$dir/storage" "$dir/writable"
  [ -n "$start" ] && extra=(--start-at "$start")
  local rc=0
  nice "$build/desktop/yumbelle" --monkey "$seed:$events" "${extra[@]}" --storage "$dir/storage" \
    --writable "$dir/writable" --log "$dir/log" >"$dir/out" 2>"$dir/err" || rc=$?
  echo "$rc" >"$dir/rc"
}
running=0
for run in "${runs[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  play "$run" &
  running=$((running + 1))
done
wait
status=0
for run in "${runs[@]}"; do
  dir="$work/${run//:/-}"
  rc=$(cat "$dir/rc" 2>/dev/null || echo lost)
  echo "== seed ${run%%:*} from ${run#*:}"
  [ -z "${run#*:}" ] && echo "(the launch)"
  cat "$dir/out"
  if [ "$rc" != 0 ]; then
    echo "monkey $run: exit status $rc" >&2
    tail -40 "$dir/err" >&2
    tail -20 "$dir/log" >&2
    status=1
  fi
done
screens_of() { sed -n 's/^monkey screens ([0-9]*): //p' "$@" | tr ' ' '\n' | sort -u | tr '\n' ' '; }
# What every run reached, together.
echo "== all runs: screens reached"
reached=$(screens_of "$work"/*/out)
echo "$reached"
# MONKEY_MUST_REACH="DecorationLayer EatLayer": screens the runs together must have shown.
for screen in ${MONKEY_MUST_REACH:-}; do
  if [[ " $reached " != *" $screen "* ]]; then
    echo "monkey: no run reached $screen" >&2
    status=1
  fi
done
# MONKEY_EACH_MUST_REACH: screens every run from the launch must have shown on its own.
for ((seed = 1; seed <= seeds; seed++)); do
  [ -f "$work/$seed-/out" ] || continue
  own=$(screens_of "$work/$seed-/out")
  for screen in ${MONKEY_EACH_MUST_REACH:-}; do
    if [[ " $own " != *" $screen "* ]]; then
      echo "monkey: seed $seed from the launch did not reach $screen" >&2
      status=1
    fi
  done
done
exit "$status"
