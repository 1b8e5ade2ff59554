#!/usr/bin/env bash
# Plays desktop scripts headless twice, drawing only what changed and with --full-redraw, and
# compares every screenshot byte for byte; exit status 1 on any difference or failed run.
#
#   scripts/full-redraw-check.sh [BUILD_DIR [COUNT]]   (default build/dev, every script)
#
# COUNT plays only the first COUNT scripts (by name) and the built-in demo; the runs go side by
# side, one per core.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/dev}
count=${2:-0}
program=$build/desktop/yumbelle
content=$build/content
[ -x "$program" ] || { echo "full-redraw-check: no $program"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

scripts=$(ls "$here"/desktop/scripts/*.script | sort)
[ "$count" -gt 0 ] && scripts=$(echo "$scripts" | head -n "$count")
scripts="$scripts $here/desktop/demo.script"

play() {
    local script=$1 mode=$2
    local name size folder
    name=$(basename "$script" .script)
    size=$(awk '$1 == "size" { print $2; exit }' "$script")
    folder=$tmp/$name/$mode
    mkdir -p "$folder"
    local start
    start=$(grep -o -- '--start-at [a-z]*:[^ ]*' "$script" | head -n 1 | cut -d' ' -f2)
    local extra=()
    [ "$mode" = whole ] && extra+=(--full-redraw)
    [ -n "$start" ] && extra+=(--start-at "$start")
    "$program" --headless --size "${size:-960x640}" --script "$script" --shots "$folder/shots" \
        --storage "$folder/storage" --writable "$folder/writable" --content "$content" \
        --log "$folder/log.txt" "${extra[@]}" >/dev/null 2>&1
    echo $? > "$folder/status"
}
export -f play
export program content tmp
for script in $scripts; do
    printf '%s damage\n%s whole\n' "$script" "$script"
done | xargs -P "$(nproc)" -L 1 bash -c 'play "$0" "$1"'

failed=0
for script in $scripts; do
    name=$(basename "$script" .script)
    for mode in damage whole; do
        status=$(cat "$tmp/$name/$mode/status" 2>/dev/null || echo none)
        if [ "$status" != 0 ]; then
            echo "$name ($mode): status $status"; failed=1
        fi
    done
    shots=0; differ=0
    for shot in "$tmp/$name/damage/shots"/*.png; do
        [ -e "$shot" ] || continue
        shots=$((shots + 1))
        if ! cmp -s "$shot" "$tmp/$name/whole/shots/$(basename "$shot")"; then
            echo "$name: $(basename "$shot") differs from the full redraw's"
            differ=$((differ + 1)); failed=1
        fi
    done
    echo "$name: $shots shots, $differ differ"
done
exit $failed
