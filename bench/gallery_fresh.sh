#!/bin/sh
# The favourites gallery of a 1137 x 640 game opened cold with 3 and with 200 favourites, each
# in a fresh process, and scrolled from end to end: opening time and peak resident memory
# above what the process held before opening. Run from the build folder's parent:
#   bench/gallery_fresh.sh [build/dev]
set -eu
build=${1:-build/dev}
bench="$build/bench/gallery_bench"
work=$(mktemp -d /tmp/gallery-fresh-XXXXXX)
trap 'rm -rf "$work"' EXIT
for n in 3 200; do
    "$bench" --make-favourites "$work/s$n" "$n" >/dev/null
done
for round in 1 2 3; do
    for n in 3 200; do
        "$bench" --measure "$work/s$n"
    done
done
