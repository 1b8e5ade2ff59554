#!/bin/sh
# Start-up and exit of the headless game beside a minimal program that makes the same EGL
# context and reads one pixel (bench/startup/minimal_egl.cpp), measured side by side in one
# hyperfine run; then how long each of a number of game runs takes to exit after its last frame.
#
#   bench/startup_exit.sh [BUILD_DIR [SIZE [RUNS]]]     (default build/dev 960x640 30)
#
# The game's run is a script that quits at once: start-up, one frame and exit. Pin it to one
# core with taskset -c N in front of the command to see the one-core figures.
set -eu
build=${1:-build/dev}
size=${2:-960x640}
runs=${3:-30}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'quit\n' >"$tmp/quit.script"
game="$build/desktop/yumbelle --headless --script $tmp/quit.script --size $size --writable $tmp/w --storage $tmp/s --log $tmp/log.txt"
minimal="$build/bench/minimal_egl $size"

if command -v hyperfine >/dev/null 2>&1; then
    hyperfine -N --warmup 3 --runs "$runs" --export-json "$tmp/times.json" \
        -n minimal_egl "$minimal" -n yumbelle "$game" >&2
    python3 - "$tmp/times.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
m, g = r["minimal_egl"], r["yumbelle"]
print("start-up to exit: minimal_egl %.1f ms, yumbelle %.1f ms (median); ratio %.2f" %
      (m["median"] * 1e3, g["median"] * 1e3, g["median"] / m["median"]))
PY
else
    echo "hyperfine is not installed (scripts/install-deps.sh installs it); timing with python" >&2
fi

# Exit: the game logs the monotonic clock at the end of its last frame; the time from there
# to the moment the waiting parent sees the process end is the exit. First frame: from the
# moment the parent starts the process to the monotonic clock the game logs with its first
# frame. The two programs take turns, so that both see the same load on the machine.
python3 - "$runs" "$tmp" $minimal -- $game <<'PY'
import re, statistics, subprocess, sys, time
runs, tmp = int(sys.argv[1]), sys.argv[2]
cut = sys.argv.index("--")
minimal, game = sys.argv[3:cut], sys.argv[cut + 1:]
def timed(cmd):
    t0 = time.monotonic()
    out = subprocess.run(cmd, check=True, stdout=subprocess.PIPE, text=True).stdout
    t1 = time.monotonic()
    return t0 * 1e3, t1 * 1e3, out
exits, firsts, owns, mins, games, min_exits = [], [], [], [], [], []
for _ in range(runs):
    start, end, out = timed(minimal)
    mins.append(end - start)
    read = re.search(r"pixel read, monotonic clock ([0-9.]+) ms", out)
    if read:
        min_exits.append(end - float(read.group(1)))
    open(tmp + "/log.txt", "w").close()
    start, end, _ = timed(game)
    games.append(end - start)
    log = open(tmp + "/log.txt").read()
    last = float(re.search(r"last frame ended, monotonic clock ([0-9.]+) ms", log).group(1))
    first = re.search(r"first frame drawn ([0-9.]+) ms after start, monotonic clock ([0-9.]+) ms",
                      log)
    exits.append(end - last)
    owns.append(float(first.group(1)))
    # From the moment the process was started, the loading of its libraries included.
    firsts.append(float(first.group(2)) - start)
med = statistics.median
m = med(mins)
print("minimal_egl whole run: median %.1f ms" % m)
print("yumbelle whole run: median %.1f ms (%.2fx minimal_egl)" % (med(games), med(games) / m))
print("yumbelle process start to first frame: median %.1f ms (%.2fx minimal_egl's whole run);"
      " %.1f ms of it by its own clock, after its libraries are loaded"
      % (med(firsts), med(firsts) / m, med(owns)))
print("yumbelle exit after the last frame: median %.1f ms, max %.1f ms" % (med(exits), max(exits)))
if min_exits:
    print("minimal_egl from its pixel read to its end (its clean-up and the system's): median %.1f ms"
          % med(min_exits))
PY
