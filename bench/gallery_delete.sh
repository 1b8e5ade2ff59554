#!/bin/sh
# A favourite deleted in the desktop program as a child does it (the delete button, then the
# question's yes), headless at 960 x 640 in galleries of 1, 10 and 10000 favourites: the first
# favourite, and the eleventh after ten drags along the strip. Printed from --frame-stats: the
# frame the favourite goes in (the first drawn once the question has left), the frame after it,
# the median frame at rest before the taps and after the delete, and the slowest frame of the
# question. The favourites are hard links to one saved pair. Run from the build folder's
# parent, pinned to a quiet core:
#   LP_NUM_THREADS=0 taskset -c 13 bench/gallery_delete.sh [build/release]
set -eu
build=${1:-build/release}
game="$build/desktop/yumbelle"
bench="$build/bench/gallery_bench"
work=$(mktemp -d /tmp/gallery-delete-XXXXXX)
trap 'rm -rf "$work"' EXIT
"$bench" --make-favourites "$work/one" 1 >/dev/null
one="$work/one/Yumbelle/fav"
name=$(ls "$one/thumbnail")

# Home, the gallery, DRAGS drags along, then the delete asked and answered.
write_script() {
    {
        echo "size 960x640"
        echo "log open: home then the gallery"
        echo "wait 2"
        echo "tap 644.5 60.5"
        echo "wait 2"
        echo "log scroll: along the strip"
        i=0
        while [ "$i" -lt "$1" ]; do
            echo "drag 700 320 400 320 0.2"
            echo "wait 0.8"
            i=$((i + 1))
        done
        echo "log still: the gallery at rest"
        echo "wait 0.5"
        echo "log ask: the delete button and its question"
        echo "tap 250 90"
        echo "wait 0.5"
        echo "log answer: yes, the question leaving and the favourite going"
        echo "tap 570 218"
        echo "wait 0.5"
        echo "log after: at rest again"
        echo "wait 0.5"
        echo "quit"
    } >"$2"
}
write_script 0 "$work/first.script"
write_script 10 "$work/eleventh.script"

# The favourites 1700000000000.png, 1700000001000.png and on.
make_gallery() {
    rm -rf "$2"
    mkdir -p "$2/Yumbelle/fav/thumbnail"
    i=0
    while [ "$i" -lt "$1" ]; do
        file="$((1700000000000 + 1000 * i)).png"
        ln "$one/$name" "$2/Yumbelle/fav/$file"
        ln "$one/thumbnail/$name" "$2/Yumbelle/fav/thumbnail/$file"
        i=$((i + 1))
    done
}

# Columns of a --frame-stats line: frame, stage, update, draw, flush, frame (ms), ..., skipped.
report() {
    awk -v label="$1" '
        /^#/ { next }
        $2 == "still" { still[++ns] = $6 }
        $2 == "after" { after[++na] = $6 }
        $2 == "ask" && $6 > ask { ask = $6 }
        # The yes frame, the question leaving (drawn), its wait (skipped), then the delete.
        $2 == "answer" {
            if (got == 1 && next_ms == "") next_ms = $6
            if ($10 == 0 && last == 1 && ++runs == 2 && got == 0) { got = 1; frame_ms = $6; update = $3 }
            last = $10
        }
        function median(a, n,    i, j, t) {
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
            return n ? a[int((n + 1) / 2)] : 0
        }
        END {
            printf "%-28s delete frame %6.2f ms (update %5.2f)  next %6.3f  still %6.4f  after %6.4f  question max %5.1f\n",
                label, frame_ms, update, next_ms, median(still, ns), median(after, na), ask
        }' "$2"
}

for n in 1 10 10000; do
    for which in first eleventh; do
        if [ "$which" = eleventh ] && [ "$n" -lt 12 ]; then
            continue
        fi
        make_gallery "$n" "$work/storage"
        rm -rf "$work/writable" "$work/shots"
        mkdir -p "$work/writable" "$work/shots"
        "$game" --headless --size 960x640 --script "$work/$which.script" \
            --storage "$work/storage" --writable "$work/writable" --shots "$work/shots" \
            --frame-stats "$work/stats.txt" >/dev/null 2>&1
        report "$n favourites, the $which" "$work/stats.txt"
    done
done
