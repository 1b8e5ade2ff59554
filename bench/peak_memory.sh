#!/bin/sh
# Peak memory of a whole cake pop played headless beside the minimal program that makes the same
# EGL context and reads one pixel (bench/startup/minimal_egl.cpp): both peak resident sets, and
# the game's excess over the minimal program against the budget of 64 MB.
#
#   bench/peak_memory.sh [BUILD_DIR [SIZE [RUNS]]]     (default build/release 1920x1080 3)
#
# The game plays desktop/scripts/cakepop_whole-960x640.script (home screen, batter, tray, oven,
# plate, into the decoration), its taps moved into the centred 960 x 640 area of SIZE and the
# buttons held to the right edge kept at their margin, as cakepop_whole-2340x1080.script has
# them; its screenshots are left out, as a player takes none. Each figure is the median of RUNS
# runs' peak (getrusage's ru_maxrss of the child). Pin it to one core (taskset -c N in front):
# the software GL driver keeps a drawing thread, with its own memory, for every core it may use.
# A run at 1920x1080 on one core takes about three minutes. Exit status 1 when the game's excess
# is over the budget.
set -eu
build=${1:-build/release}
size=${2:-1920x1080}
runs=${3:-3}
here=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 - "$here/desktop/scripts" "$size" "$runs" "$tmp" "$build/bench/minimal_egl" \
    "$build/desktop/yumbelle" <<'PY'
import os, statistics, subprocess, sys

scripts, size, runs, tmp, minimal, game = sys.argv[1:7]
runs = int(runs)
width, height = (int(v) for v in size.split("x"))
sys.path.insert(0, os.path.join(os.path.dirname(scripts), "..", "bench"))
import widen

lines = widen.widen(scripts + "/cakepop_whole-960x640.script", width, height,
                    widen.right_edge_points(scripts + "/cakepop_whole-960x640.script",
                                            scripts + "/cakepop_whole-2340x1080.script"))
script = tmp + "/cakepop.script"
open(script, "w").write("\n".join(lines) + "\n")

def peak(cmd, log=None):
    out = open(log, "w") if log else subprocess.DEVNULL
    child = subprocess.Popen(cmd, stdout=out, stderr=subprocess.STDOUT)
    _, status, usage = os.wait4(child.pid, 0)
    status = os.waitstatus_to_exitcode(status)
    if status != 0:
        sys.exit("peak_memory: %s ended with status %d%s" %
                 (cmd[0], status, "; see " + log if log else ""))
    return usage.ru_maxrss / 1024.0

minimal_mb, game_mb = [], []
for run in range(runs):
    minimal_mb.append(peak([minimal, size]))
    w = "%s/run%d" % (tmp, run)
    os.makedirs(w, exist_ok=True)
    game_mb.append(peak([game, "--headless", "--size", size, "--script", script,
                         "--writable", w + "/writable",
                         "--storage", w + "/storage", "--log", w + "/log.txt"],
                        tmp + "/game-output.txt"))
    # A run that stopped short (paused, or stuck on a screen) would give a small, wrong peak.
    if "the decoration stage" not in open(w + "/log.txt", errors="replace").read():
        tail = open(w + "/log.txt", errors="replace").read().splitlines()[-5:]
        sys.exit("peak_memory: the game did not reach the decoration stage; its log ends:\n" +
                 "\n".join(tail))
m, g = statistics.median(minimal_mb), statistics.median(game_mb)
budget = 64.0
print("peak resident set at %s: minimal_egl %.1f MB, yumbelle whole cake pop %.1f MB" %
      (size, m, g))
print("yumbelle over minimal_egl: %.1f MB of the %.0f MB budget (%s by %.1f MB)" %
      (g - m, budget, "within" if g - m <= budget else "OVER", abs(budget - (g - m))))
sys.exit(0 if g - m <= budget else 1)
PY
