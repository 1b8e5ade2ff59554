#!/usr/bin/env python3
"""Two or more builds side by side on one bench run, over several rounds, for a noisy machine.

    bench/ab_rounds.py --only RUN --stage STAGE [--rounds 5] [--cores 4,6,8] PROGRAM...

Plays the bench/stage_bench.py run whose name contains RUN (1920x1080, drawn only where it
changed) with every PROGRAM at once, each pinned to a core of its own, for ROUNDS rounds; the
programs move to the next core each round, so no build keeps the slowest core. Each frame's time
is the median over the rounds, which a minute of a slow machine moves little; per program the
table shows the p99 of those medians over the STAGE's frames, how many are over 16.7 ms, and the
drawing CPU (draw plus flush, summed over the stage) of the median round. Give at least as many
cores as programs.
"""
import argparse
import os
import statistics
import sys
import tempfile
import threading

import damage_bench
import stage_bench


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--only", required=True, help="the run whose name contains this text")
    parser.add_argument("--stage", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cores", default="4,6,8")
    parser.add_argument("--out", default=None)
    args = parser.parse_args()
    cores = args.cores.split(",")
    if len(cores) < len(args.programs):
        sys.exit("ab_rounds: fewer cores than programs")
    picked = [r for r in stage_bench.runs() if args.only in r[0]]
    if not picked:
        sys.exit("ab_rounds: no run named like %s" % args.only)
    name, text, start, favourites = picked[0]
    out = args.out or tempfile.mkdtemp(prefix="ab-rounds-")
    # frames[program][round]: the run's frames, as damage_bench reads them.
    frames = [[None] * args.rounds for _ in args.programs]
    for r in range(args.rounds):
        def play(i, r=r):
            one = argparse.Namespace(program=args.programs[i],
                                     core=cores[(i + r) % len(args.programs)])
            frames[i][r] = damage_bench.play(one, os.path.join(out, "p%d" % i), name, text, start,
                                             favourites, False, "round%d" % r)
        threads = [threading.Thread(target=play, args=(i,)) for i in range(len(args.programs))]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
    print("| program | frames | p99 of frame medians | over 16.7 ms | drawing CPU ms (rounds) |")
    print("|---|---|---|---|---|")
    for i, program in enumerate(args.programs):
        rounds = [f for f in frames[i] if f is not None]
        if len(rounds) < args.rounds or len({len(f) for f in rounds}) != 1:
            print("| %s | (a round failed or played other frames) | | | |" % program)
            continue
        picked_frames = [k for k, f in enumerate(rounds[0]) if f[0] == args.stage]
        medians = [statistics.median(f[k][2] for f in rounds) for k in picked_frames]
        drawing = [sum(f[k][1] for k in picked_frames) for f in rounds]
        print("| %s | %d | %.2f | %d | %.0f (%s) |" % (
            program, len(medians), damage_bench.rank(medians, 0.99),
            sum(1 for m in medians if m > 16.7), statistics.median(drawing),
            ", ".join("%.0f" % d for d in drawing)))


if __name__ == "__main__":
    main()
