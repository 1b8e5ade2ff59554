#!/usr/bin/env bash
# Crashes mid-save: scripts/kill-test.sh N [BUILD_DIR]
# Runs the game's saves (favourites, album pictures, settings) in a loop and kills it with
# SIGKILL at a random moment, N times over the same folders; after each kill every listed
# favourite must decode and have its thumbnail, no temporary may be listed, every album picture
# must decode and the settings must parse. Each run starts as the game does, removing what the
# last kill left, so after a kill there may be at most one temporary and one picture without
# thumbnail (the one write in flight, the favourite it belonged to); after a last start there
# must be none. Exits 1 at the first kill that loses or breaks anything or leaves more behind.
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
temporaries=0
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
  left_orphans=$(sed -n 's/.*pictures without thumbnail \([0-9]*\).*/\1/p' <<<"$result")
  left_temporaries=$(sed -n 's/.*temporaries \([0-9]*\).*/\1/p' <<<"$result")
  if [ "${left_orphans:-9}" -gt 1 ] || [ "${left_temporaries:-9}" -gt 1 ]; then
    echo "kill $i: leftovers of more than one kill (the start did not remove them): $result" >&2
    exit 1
  fi
  orphans=$((orphans + left_orphans))
  temporaries=$((temporaries + left_temporaries))
done
"$program" start "$storage" "$writable" >"$work/out"
if ! final=$("$program" check "$storage" "$writable" 2>&1); then
  echo "after the last start: $final" >&2
  exit 1
fi
final_orphans=$(sed -n 's/.*pictures without thumbnail \([0-9]*\).*/\1/p' <<<"$final")
final_temporaries=$(sed -n 's/.*temporaries \([0-9]*\).*/\1/p' <<<"$final")
on_disk=$(find "$storage" "$writable" -name '*.part' | wc -l)
if [ "$final_orphans" != 0 ] || [ "$final_temporaries" != 0 ] || [ "$on_disk" != 0 ]; then
  echo "kill-test: leftovers after the last start: $final; temporaries found: $on_disk" >&2
  exit 1
fi
echo "kill-test: $kills kills survived, nothing lost or broken; last check: $result"
echo "kill-test: leftovers of single kills removed at the next start: $orphans pictures without thumbnail, $temporaries temporaries; after the last start ($(cat "$work/out")): $final"
