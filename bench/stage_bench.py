#!/usr/bin/env python3
"""Frame figures of every stage, from scripted headless runs pinned to one core.

    bench/stage_bench.py [--program build/dev/desktop/yumbelle] [--core 3] [--out DIR]

Runs each desktop script made for 1920x1080 (desktop/scripts/*-1920x1080.script) with its
screenshots left out, plus heavier runs made here: the decoration stage with 100 toppings, and
the eating stage after 200 bites (2340x1080, the size its script is made for). Each run goes
through `taskset -c CORE yumbelle --headless --frame-stats FILE`; the table shows, per run and
per stage its log names, frame p50/p99/max, draw calls p50/max and overdraw (pixels drawn per
frame as a multiple of the screen) p50/max.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = os.path.join(ROOT, "desktop", "scripts")


def without_shots(text):
    return "\n".join(l for l in text.splitlines() if not l.strip().startswith("shot ")) + "\n"


def start_at_of(text):
    found = re.search(r"--start-at ([a-z]+:\S+)", text)
    return found.group(1) if found else None


def decoration_toppings(count):
    # The wide (1920x1080) decoration script's candy menu: open it, pick one of four candies,
    # drag it from the start point onto the treat.
    candies = [(736.39, 378), (394.39, 146), (508.39, 378), (622.39, 146)]
    lines = ["log decoration: %d toppings" % count, "wait 1"]
    for i in range(count):
        x, y = candies[i % 4]
        tx = 498.89 + (i * 37) % 180
        ty = 200 + (i * 53) % 140
        lines += ["tap 338.89 575", "wait 0.3", "tap %.2f %d" % (x, y), "wait 0.3",
                  "drag 588.89 320.5 %.2f %d 0.5" % (tx, ty)]
    lines += ["log decoration: settled", "wait 2"]
    return "\n".join(lines) + "\n"


def eating_bites(count):
    # The 2340x1080 eating script: decorate, next to the eating stage, then bites.
    text = open(os.path.join(SCRIPTS, "eating_cakepop-2340x1080.script")).read()
    head = text.split("log eating: ten bites")[0]
    bites = [(593.33, 290), (813.33, 290), (623.33, 160), (783.33, 160), (703.33, 375),
             (703.33, 130), (598.33, 220), (703.33, 70), (753.33, 370)]
    lines = [without_shots(head).rstrip("\n"), "log eating: %d bites" % count]
    for i in range(count):
        x, y = bites[i % len(bites)]
        lines += ["tap %.2f %.0f" % (x + (i % 7) * 3, y + (i % 5) * 3), "wait 0.05"]
    lines += ["log eating: after the bites", "wait 2"]
    return "\n".join(lines) + "\n", start_at_of(text)


def runs():
    for name in sorted(os.listdir(SCRIPTS)):
        if name.endswith("-1920x1080.script"):
            text = open(os.path.join(SCRIPTS, name)).read()
            yield name[: -len(".script")], without_shots(text), "1920x1080", start_at_of(text)
    yield "decoration_100_toppings", decoration_toppings(100), "1920x1080", "decoration:cakepop:3"
    text, start = eating_bites(200)
    yield "eating_200_bites-2340x1080", text, "2340x1080", start


def summary(path):
    figures = {}
    for line in open(path):
        m = re.match(r"# \[(.+?)\] (frame|draw calls|overdraw): p50 ([0-9.]+)[^,]*, p95 ([0-9.]+)[^,]*,"
                     r" p99 ([0-9.]+)[^,]*, max ([0-9.]+)", line)
        if m:
            figures.setdefault(m.group(1), {})[m.group(2)] = [float(v) for v in m.groups()[2:]]
        m = re.match(r"# \[(.+?)\] frames: (\d+)", line)
        if m:
            figures.setdefault(m.group(1), {})["frames"] = int(m.group(2))
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=os.path.join(ROOT, "build/dev/desktop/yumbelle"))
    parser.add_argument("--core", default="3")
    parser.add_argument("--out", default=None)
    parser.add_argument("--only", default=None, help="run names containing this text")
    args = parser.parse_args()
    out = args.out or tempfile.mkdtemp(prefix="stage-bench-")
    os.makedirs(out, exist_ok=True)
    print("| run | stage | frames | frame p50 ms | p99 ms | max ms | draw calls p50/max "
          "| overdraw p50/max |")
    print("|---|---|---|---|---|---|---|---|")
    for name, text, size, start in runs():
        if args.only and args.only not in name:
            continue
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        script = os.path.join(folder, "run.script")
        open(script, "w").write(text)
        stats = os.path.join(folder, "frames.txt")
        command = ["taskset", "-c", args.core, args.program, "--headless", "--size", size,
                   "--script", script, "--shots", folder, "--writable", folder + "/w",
                   "--storage", folder + "/s", "--log", folder + "/log.txt",
                   "--frame-stats", stats]
        if start:
            command += ["--start-at", start]
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if result.returncode != 0 or not os.path.exists(stats):
            print("| %s | (failed, status %d) | | | | | | |" % (name, result.returncode))
            continue
        stages = summary(stats)
        for stage, f in stages.items():
            # A run of one named stage: its row is the whole run's.
            if "frame" not in f or (stage == "all" and len(stages) == 2):
                continue
            print("| %s | %s | %d | %.2f | %.2f | %.2f | %.0f/%.0f | %.2f/%.2f |" % (
                name, stage, f.get("frames", 0), f["frame"][0], f["frame"][2], f["frame"][3],
                f["draw calls"][0], f["draw calls"][3], f["overdraw"][0], f["overdraw"][3]))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
