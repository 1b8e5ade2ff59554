#!/usr/bin/env python3
"""Drawing only what changed beside drawing every pixel, run by run, stage by stage.

    bench/damage_bench.py [--program build/release/desktop/yumbelle] [--core 3] [--out DIR]
                          [--only TEXT] [--before OTHER_PROGRAM]

Every run of bench/stage_bench.py (1920x1080, pinned to one core) is played twice side by side:
as the game draws (only what changed since the frame before) and with --full-redraw (every
pixel of every frame). For each run and stage the table shows the frames, the share skipped
(nothing changed, nothing drawn), frame p50 and p99 of both, and the CPU time spent drawing
(the renderer's draw plus the driver's flush, summed over the frames) of both and their ratio,
then how many frames drew the whole screen anew (their damage was all of it) and the p99 of the
frames that drew only part of it.
After the table: the frames that drew nothing, their p50/p99/max, over every run.

--before plays each run a third time, with another build of the program (the same stages, as
it draws), and adds its frame p50 and p99 to the table: a change's figures before and after,
side by side in one run.
"""
import argparse
import os
import subprocess
import sys
import tempfile

import stage_bench

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FADE = "fade"


def frames_of(path):
    """Per frame: (stage, draw + flush ms, frame ms, skipped, damage over the whole screen)."""
    frames = []
    screen = None
    for line in open(path):
        if line.startswith("#"):
            if "(screen " in line:
                screen = int(line.split("(screen ")[1].split()[0])
            continue
        f = line.split()
        if len(f) < 10:
            continue
        frames.append((f[1], float(f[3]) + float(f[4]), float(f[5]), f[9] == "1",
                       screen is not None and int(f[8]) >= screen))
    return frames


def rank(values, share):
    if not values:
        return 0.0
    values = sorted(values)
    r = max(1, min(len(values), -int(-share * len(values) // 1)))
    return values[r - 1]


def play(args, folder, name, text, start, favourites, full, subfolder=None):
    folder = os.path.join(folder, subfolder or ("full" if full else "damage"))
    os.makedirs(folder, exist_ok=True)
    if favourites:
        seed, seed_start = stage_bench.favourite_seed()
        open(os.path.join(folder, "seed.script"), "w").write(seed)
        subprocess.run(stage_bench.program(args, folder, "seed.script", seed_start, None),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not stage_bench.seed_favourites(folder + "/s", favourites):
            return None
    open(os.path.join(folder, "run.script"), "w").write(text)
    stats = os.path.join(folder, "frames.txt")
    command = stage_bench.program(args, folder, "run.script", start, stats)
    if full:
        command.append("--full-redraw")
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if result.returncode != 0 or not os.path.exists(stats):
        return None
    return frames_of(stats)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=os.path.join(ROOT, "build/release/desktop/yumbelle"))
    parser.add_argument("--core", default="3")
    parser.add_argument("--out", default=None)
    parser.add_argument("--only", default=None, help="run names containing this text")
    parser.add_argument("--before", default=None, help="another build to set beside it")
    args = parser.parse_args()
    out = args.out or tempfile.mkdtemp(prefix="damage-bench-")
    before_heads = " before p50 | before p99 |" if args.before else ""
    print("| run | stage | frames | skipped | p50 ms | full p50 | p99 ms | full p99 "
          "| draw s | full draw s | ratio | whole | p99 in part |" + before_heads)
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|" +
          ("---|---|" if args.before else ""))
    skipped_ms = []
    for name, text, start, favourites in stage_bench.runs():
        if args.only and args.only not in name:
            continue
        folder = os.path.join(out, name)
        damage = play(args, folder, name, text, start, favourites, False)
        full = play(args, folder, name, text, start, favourites, True)
        earlier = None
        if args.before:
            other = argparse.Namespace(**vars(args))
            other.program = args.before
            earlier = play(other, folder, name, text, start, favourites, False, "before")
        if damage is None or full is None or (args.before and earlier is None):
            print("| %s | (failed) | | | | | | | | | | | |" % name)
            continue
        skipped_ms += [f[2] for f in damage if f[3]]
        stages = []
        for f in damage:
            if f[0] not in stages:
                stages.append(f[0])
        for stage in stages + ["all"]:
            d = [f for f in damage if stage == "all" or f[0] == stage]
            w = [f for f in full if stage == "all" or f[0] == stage]
            drawn, reference = sum(f[1] for f in d), sum(f[1] for f in w)
            row = "| %s | %s | %d | %.0f %% | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f |" % (
                name, stage, len(d), 100.0 * sum(1 for f in d if f[3]) / max(1, len(d)),
                rank([f[2] for f in d], 0.5), rank([f[2] for f in w], 0.5),
                rank([f[2] for f in d], 0.99), rank([f[2] for f in w], 0.99),
                drawn / 1000.0, reference / 1000.0, drawn / reference if reference else 0.0)
            # The frames that drew the whole screen anew (a new step, the ad wait, a dialog's
            # dim), which no drawing of what changed makes cheaper than a screen of pixels, and
            # the p99 of the others.
            in_part = [f[2] for f in d if not f[4]]
            row += " %d | %s |" % (sum(1 for f in d if f[4]),
                                   "%.2f" % rank(in_part, 0.99) if in_part else "-")
            if earlier is not None:
                e = [f[2] for f in earlier if stage == "all" or f[0] == stage]
                row += " %s | %s |" % (("%.2f" % rank(e, 0.5), "%.2f" % rank(e, 0.99)) if e
                                       else ("-", "-"))
            print(row)
        sys.stdout.flush()
    print()
    print("frames with no damage: %d, p50 %.3f ms, p99 %.3f ms, max %.3f ms" % (
        len(skipped_ms), rank(skipped_ms, 0.5), rank(skipped_ms, 0.99),
        max(skipped_ms) if skipped_ms else 0.0))


if __name__ == "__main__":
    main()
