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
#
# Where the peak is reached: the game runs with --frame-stats, whose lines hold the peak resident
# set after each frame and the running scene. Each step of the cake pop (the script's log lines,
# as bench/stage_bench.py names them: home, choice, batter, tray, oven, plating, decoration, and
# the fades between scenes) gets a row of the median run: the peak when the step ends and how
# much the step raised it, and the line after the table names the frame, step and scene where the
# peak was first reached.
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
import stage_bench
import widen

lines = widen.widen(scripts + "/cakepop_whole-960x640.script", width, height,
                    widen.right_edge_points(scripts + "/cakepop_whole-960x640.script",
                                            scripts + "/cakepop_whole-2340x1080.script"))
# Each step of the cake pop a stage of the frame statistics.
steps = dict((name, keys) for name, _, keys in stage_bench.WHOLE_GAMES)["cakepop_whole"]
step = None
for i, line in enumerate(lines):
    if line.startswith("log ") and ":" in line:
        what = line[4:].split(":", 1)[1].strip()
        step = next((name for key, name in steps if key in what), step)
        lines[i] = "log %s: %s" % (step, what)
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

def frames(path):
    """Per frame: (number, stage, peak MB, scene)."""
    out = []
    for line in open(path):
        f = line.split()
        if line.startswith("#") or len(f) < 12:
            continue
        out.append((int(f[0]), f[1], int(f[10]) / 1024.0, f[11]))
    return out

minimal_mb, game_mb, game_frames = [], [], []
for run in range(runs):
    minimal_mb.append(peak([minimal, size]))
    w = "%s/run%d" % (tmp, run)
    os.makedirs(w, exist_ok=True)
    game_mb.append(peak([game, "--headless", "--size", size, "--script", script,
                         "--writable", w + "/writable", "--frame-stats", w + "/frames.txt",
                         "--storage", w + "/storage", "--log", w + "/log.txt"],
                        tmp + "/game-output.txt"))
    game_frames.append(frames(w + "/frames.txt"))
    # A run that stopped short (paused, or stuck on a screen) would give a small, wrong peak.
    if "the decoration stage" not in open(w + "/log.txt", errors="replace").read():
        tail = open(w + "/log.txt", errors="replace").read().splitlines()[-5:]
        sys.exit("peak_memory: the game did not reach the decoration stage; its log ends:\n" +
                 "\n".join(tail))
m, g = statistics.median(minimal_mb), statistics.median(game_mb)
budget = 64.0
median_run = sorted(range(runs), key=lambda r: game_mb[r])[runs // 2]
shown = game_frames[median_run]
if shown:
    print("| step | frames | scenes | peak at its end MB | raised by MB |")
    print("|---|---|---|---|---|")
    rows = []
    for number, stage, mb, scene in shown:
        if not rows or rows[-1][0] != stage:
            rows.append([stage, 0, [], rows[-1][4] if rows else 0.0, 0.0])
        row = rows[-1]
        row[1] += 1
        if scene not in row[2]:
            row[2].append(scene)
        row[4] = max(row[4], mb)
    for stage, count, scenes, before, end in rows:
        print("| %s | %d | %s | %.1f | %.1f |" % (stage, count, ", ".join(scenes), end,
                                                  max(0.0, end - before)))
    top = max(mb for _, _, mb, _ in shown)
    number, stage, mb, scene = next(f for f in shown if f[2] >= top)
    print("the peak of %.1f MB is first reached in frame %d, step %s, scene %s" %
          (top, number, stage, scene))
print("peak resident set at %s: minimal_egl %.1f MB, yumbelle whole cake pop %.1f MB" %
      (size, m, g))
print("yumbelle over minimal_egl: %.1f MB of the %.0f MB budget (%s by %.1f MB)" %
      (g - m, budget, "within" if g - m <= budget else "OVER", abs(budget - (g - m))))
sys.exit(0 if g - m <= budget else 1)
PY
