#!/usr/bin/env bash
# The ARM Linux targets in CI: each is built with Debian's cross compiler and its suites run under
# qemu (cmake/toolchains). The whole games and the soak are left out: emulated they take 40 times
# as long. The emulated Mesa is the target's own.
#   arm64: the engine, game and JNI suites under UBSan, drawing with llvmpipe.
#   armhf: the same suites with GL off (the tests that draw skip), then the engine suite drawing
#          with softpipe (the armhf llvmpipe, emulated, fails a few tests at random).
# On fewer than 8 cores only armhf with GL off runs, so that CI keeps to its time on 2 cores.
# Usage: arm-ci.sh [full|small]   (by the core count when not given)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
size=${1:-}
if [ -z "$size" ]; then
  if [ "$jobs" -ge 8 ]; then size=full; else size=small; fi
fi
bash scripts/install-deps.sh test

suites=(engine_tests game_tests jni_tests)
suite_labels='^(engine|game|jni)$'
# No vendor library for the EGL loader: every context fails, and the tests that draw skip.
gl_off=(env __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent)

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs" --target "${suites[@]}"
}

timed() {
  local name=$1 started=$SECONDS
  shift
  "$@"
  echo "arm-ci: $name took $((SECONDS - started)) s"
}

arm64() {
  build arm64-linux-ubsan
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset arm64-linux-ubsan -j "$jobs" -L "$suite_labels"
}

armhf() {
  build armhf-linux
  "${gl_off[@]}" ctest --preset armhf-linux -j "$jobs" -L "$suite_labels"
  if [ "$size" = full ]; then
    GALLIUM_DRIVER=softpipe ctest --preset armhf-linux -j "$jobs" -L '^engine$'
  fi
}

echo "== arm: $size ($jobs cores)"
if [ "$size" = full ]; then
  # The two targets side by side: each one's slowest emulated tests leave cores to the other.
  logs=$(mktemp -d)
  timed "arm64 (build, engine, game and JNI suites under UBSan)" arm64 >"$logs/arm64" 2>&1 &
  arm64_pid=$!
  timed "armhf (build, suites with GL off, engine suite with softpipe)" armhf >"$logs/armhf" 2>&1 &
  armhf_pid=$!
  status=0
  wait "$arm64_pid" || status=1
  wait "$armhf_pid" || status=1
  cat "$logs/arm64" "$logs/armhf"
  rm -rf "$logs"
  exit "$status"
else
  timed "armhf (build, suites with GL off)" armhf
fi
