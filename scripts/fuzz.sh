#!/usr/bin/env bash
# Runs one libFuzzer target for a while: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# TARGET is one of image, settings, input_script, user_dirs, favorites (or "all", each in turn).
# Builds the fuzz preset (clang) first. The seeds in fuzz/corpus/TARGET are read, never written:
# inputs found are kept in build/fuzz/corpus/TARGET, a crash in build/fuzz/crashes/. Prints the
# executions run; exits non-zero when the target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
targets=(image settings input_script user_dirs favorites)
if [ "$target" = all ]; then
  for t in "${targets[@]}"; do
    "$0" "$t" "$seconds" "$@"
  done
  exit 0
fi
if [[ ! " ${targets[*]} " =~ " $target " ]]; then
  echo "unknown target $target (one of: ${targets[*]} all)" >&2
  exit 2
fi

# FUZZ_BUILT=1: the caller has built the fuzz preset already (several targets started at once must
# not configure and build the same tree side by side).
if [ "${FUZZ_BUILT:-0}" != 1 ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-8}" >/dev/null
fi

work=build/fuzz/corpus/$target
crashes=build/fuzz/crashes/$target
mkdir -p "$work" "$crashes"
log=build/fuzz/$target.log
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
# The picture decoder must take no single input beyond a second or 256 MB.
limits=(-timeout=10 -rss_limit_mb=2048)
if [ "$target" = image ]; then
  limits=(-timeout=1 -rss_limit_mb=256 -malloc_limit_mb=256)
  # The address sanitizer keeps up to 256 MB of freed memory in quarantine by default, which
  # would count against the limit on its own.
  export ASAN_OPTIONS=${ASAN_OPTIONS}:quarantine_size_mb=16
fi
"build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 "${limits[@]}" \
  -print_final_stats=1 -artifact_prefix="$crashes/" "$@" \
  "$work" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
echo "fuzz $target: ${runs:-?} executions in ${seconds} s, corpus $(find "$work" -type f | wc -l) inputs, status $status"
if [ "$status" -ne 0 ]; then
  grep -E "ERROR|SUMMARY|abort|changed|listed|Test unit written" "$log" | head -20 >&2 || true
  echo "log: $log" >&2
fi
exit "$status"
