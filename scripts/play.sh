#!/usr/bin/env bash
# Installs what building and playing need, builds the game and plays it: in a window when there
# is a display, otherwise the built-in demo runs headless and writes its screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
# The program's options are this command's; --help and --version answer before anything is
# installed or built.
for arg in "$@"; do
  case "$arg" in
    --help | -h)
      sed '1s|^Usage: yumbelle|Usage: ./scripts/play.sh|' desktop/usage.txt
      exit 0
      ;;
    --version)
      sed -n 's/^project(Yumbelle VERSION \([0-9.]*\).*/yumbelle \1/p' CMakeLists.txt
      exit 0
      ;;
  esac
done
bash scripts/install-deps.sh play
log=build/play-build.log
mkdir -p build
echo "play.sh: building the game (the first build takes a few minutes; log in $log)"
if ! { cmake --preset release && cmake --build --preset release -j "$(nproc)" --target yumbelle; } >"$log" 2>&1; then
  tail -n 30 "$log"
  echo "play.sh: the build failed (whole log in $log)"
  exit 1
fi
exec ./build/release/desktop/yumbelle "$@"
