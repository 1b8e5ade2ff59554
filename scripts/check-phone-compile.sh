#!/usr/bin/env bash
# The nearest check of the phones' compiler reachable without the NDK: clang with libc++ for the
# two Android ABIs' instruction sets (64-bit ARM, and 32-bit ARMv7 in Thumb with the VFPv3-D16
# floating point armeabi-v7a assumes), -fsyntax-only -Werror over every source the Android
# library builds (the engine, the game, the bridges and the engine's Android side), with the
# include folders and definitions of a configured build. The Android log branch is compiled too,
# against Debian's android-liblog-dev headers. The C library's headers are glibc's (the cross
# compilers'), not Bionic's: what this cannot see is listed in docs/ANDROID.md.
# Usage: check-phone-compile.sh [BUILD_DIR]   (a configured build tree, build/dev by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
commands=$build/compile_commands.json
if [ ! -f "$commands" ]; then
  echo "check-phone-compile: no $commands: configure the build first (cmake --preset dev)"
  exit 1
fi

# One line per source: the file, then its -I, -isystem and -D flags from the build.
sources=$(python3 - "$commands" <<'PY'
import json, shlex, sys
library = ("/yumbelle_engine.dir/", "/yumbelle_game.dir/", "/yumbelle_jni.dir/")
for entry in json.load(open(sys.argv[1])):
    words = shlex.split(entry["command"])
    if not any(part in entry["command"] for part in library):
        continue
    flags, i = [], 0
    while i < len(words):
        w = words[i]
        if w in ("-isystem", "-I", "-D"):
            flags += [w, words[i + 1]]
            i += 2
            continue
        if w.startswith(("-I", "-D")):
            flags.append(w)
        i += 1
    print(shlex.join([entry["file"]] + flags))
PY
)
if [ -z "$sources" ]; then
  echo "check-phone-compile: $commands lists none of the Android library's sources"
  exit 1
fi

targets=("--target=aarch64-linux-gnu" "--target=armv7a-linux-gnueabihf -march=armv7-a -mthumb -mfpu=vfpv3-d16")
jobs=$(nproc)
failed=0
for target in "${targets[@]}"; do
  count=$(wc -l <<<"$sources")
  # shellcheck disable=SC2086
  if ! printf '%s\n' "$sources" | xargs -P "$jobs" -L 1 sh -c '
      file=$1; shift
      case "$file" in *.c) compiler="clang -std=c11" ;; *) compiler="clang++ -std=c++17 -stdlib=libc++" ;; esac
      exec $compiler '"$target"' -fsyntax-only -Wall -Wextra -Werror "$@" "$file"' sh; then
    failed=1
  fi
  # The branch only a phone build takes: the system log.
  # shellcheck disable=SC2086
  if ! clang++ -std=c++17 -stdlib=libc++ $target -D__ANDROID__=1 -isystem /usr/include/android \
      -fsyntax-only -Wall -Wextra -Werror -I. engine/backend/android/AndroidLog.cpp; then
    failed=1
  fi
  echo "check-phone-compile: $target: $count sources and the Android log branch"
done
exit $failed
