#!/usr/bin/env bash
# Crashes mid-save: scripts/kill-test.sh N [BUILD_DIR]
# Runs the game's saves (favourites, album pictures, settings) in a loop and kills it with
# SIGKILL at a random moment, N times over the same folders; after each kill every listed
# favourite must decode and have its thumbnail, no temporary may be listed, every album picture
# must decode and the settings must parse. Exits 1 at the first kill that loses or breaks
# anything.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-100}
build=${2:-build/dev}
if [ "$build" = build/dev ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j8 --target yumbelle_save_loop >/dev/null
fi
program=$build/tests/stress/yumbelle_save_loop
work=$(mktemp -d /tmp/yumbelle-kill-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
storage=$work/storage
writable=$work/writable
mkdir -p "$storage" "$writable"

orphans=0
for ((i = 1; i <= kills; i++)); do
  "$program" save "$storage" "$writable" >"$work/out" 2>"$work/err" &
  pid=$!
  # Started: the kill falls somewhere in the saving, 0 to 150 ms in (a round takes about 10 ms).
  for _ in $(seq 200); do
    grep -q ready "$work/out" 2>/dev/null && break
    sleep 0.01
  done
  sleep "0.$(printf '%03d' $((RANDOM % 150)))"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  if ! result=$("$program" check "$storage" "$writable" 2>&1); then
    echo "kill $i: $result" >&2
    exit 1
  fi
  orphans=$((orphans + $(sed -n 's/.*pictures without thumbnail \([0-9]*\).*/\1/p' <<<"$result")))
done
temporaries=$(find "$storage" "$writable" -name '*.part' | wc -l)
echo "kill-test: $kills kills survived, nothing lost or broken; last check: $result"
echo "kill-test: cut-short favourites seen without a thumbnail (never listed by the gallery): $orphans checks; temporaries left on disk, none listed: $temporaries"
