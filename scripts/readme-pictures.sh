#!/usr/bin/env bash
# Makes the README's pictures again from the built-in demo: docs/home.png from a 960 x 640 run,
# the stage pictures in docs/stages/ from a 480 x 320 run (the same demo, half the size).
#
#   scripts/readme-pictures.sh [BUILD_DIR]      (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/dev}/desktop/yumbelle
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for size in 960x640 480x320; do
  mkdir -p "$tmp/$size"
  "$game" --headless --size "$size" --shots "$tmp/$size" --writable "$tmp/$size/writable" \
    --storage "$tmp/$size/storage" --log "$tmp/$size/log.txt" >/dev/null
done
cp "$tmp/960x640/02-home.png" docs/home.png
# docs/stages/NAME.png from the demo's shot.
while read -r name shot; do
  cp "$tmp/480x320/$shot" "docs/stages/$name.png"
done <<'LIST'
home 02-home.png
cakepop-batter 05-cakepop-stirring.png
icecream-freezing 21-icecream-fridge.png
decoration 11-cakepop-decorated.png
eating 12-cakepop-eating.png
gallery 26-gallery.png
LIST
echo "README pictures made again in docs/"
