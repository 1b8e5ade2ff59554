#!/usr/bin/env python3
"""Frame figures of every stage, from scripted headless runs pinned to one core.

    bench/stage_bench.py [--program build/dev/desktop/yumbelle] [--core 3] [--out DIR] [--only TEXT]

Every run is 1920x1080. It runs each desktop script made for that size
(desktop/scripts/*-1920x1080.script) with its screenshots left out, a whole cake pop and a
whole ice cream (the 960 x 640 scripts moved onto this screen by bench/widen.py) with each
cooking step a stage of its own, plus heavier runs made here: the decoration stage with 100 toppings (candies, and extras of which half are the animated
ones), the eating stage after 200 bites, the gallery scrolled back and forth through 50
favourites (the storage folder seeded first with copies of a favourite the game saved), and
home -> gallery -> home five times. Each run goes through
`taskset -c CORE yumbelle --headless --frame-stats FILE`; the table shows, per run and per
stage its log names, frame p50/p99/max, draw calls p50/max and overdraw (pixels drawn per frame
as a multiple of the screen) p50/max.

Stages that are not a screen's own:
- "fade": the program counts every frame drawn while one scene fades into another as the
  fade's, whatever the script's stage;
- "cut": the frame in which one scene gives way to another at once, with no fade (the loading
  screen to home, the first scene of a run), which draws the new screen whole: a transition of
  one frame, counted apart as the fade is;
- "save": the frames from the tap that saves a favourite or an album picture until its result
  dialog is up (the PNG and JPEG encodings); these are measured on their own;
- "... pop-up": frames with a dialog or the share panel up, whose full-screen dim adds one
  screen of pixels.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

import widen

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = os.path.join(ROOT, "desktop", "scripts")
SIZE = "1920x1080"


def without_shots(text):
    return "\n".join(l for l in text.splitlines() if not l.strip().startswith("shot ")) + "\n"


def start_at_of(text):
    found = re.search(r"--start-at ([a-z]+:\S+)", text)
    return found.group(1) if found else None


# Design points of the 1137.78 x 640 design size of a 1920x1080 screen; the 960 x 640 area
# starts 88.89 points in. The decoration stage's category buttons, its item panel (item i of a
# category at row i / 4, column i % 4) and the start point of a new topping:
CATEGORY = {"candy": 338.89, "extras": 488.89}
ITEM_X = [394.39, 508.39, 622.39, 736.39]
ITEM_Y = [378, 262, 146]
START = "588.89 320.5"
NEXT = "tap 1082.78 135"
SHARE = NEXT
PANEL_FAVOURITE = "tap 560.39 343"
PANEL_ALBUM = "tap 560.39 196"
DIALOG_OK = "tap 568.89 218"
GALLERY_BUTTON = "tap 733.39 60.5"
GALLERY_ALBUM = "tap 798.89 90"
BACK_BUTTON = "tap 55 90"
# Extra 4 sways (an animation of two pictures, repeated); the others shown are still.
ANIMATED_EXTRA = 4
STILL_EXTRAS = [0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11]


def pick(category, item):
    return ["tap %.2f 575" % CATEGORY[category], "wait 0.3",
            "tap %.2f %d" % (ITEM_X[item % 4], ITEM_Y[item // 4]), "wait 0.3"]


def decoration_toppings(count):
    # Every other topping a candy, the rest extras: the animated one and still ones in turn,
    # each dragged from the start point onto the treat.
    lines = ["log decoration: %d toppings, candies and extras, half of these animated" % count,
             "wait 1"]
    for i in range(count):
        if i % 2 == 0:
            lines += pick("candy", (i // 2) % 4)
        elif i % 4 == 1:
            lines += pick("extras", ANIMATED_EXTRA)
        else:
            lines += pick("extras", STILL_EXTRAS[(i // 4) % len(STILL_EXTRAS)])
        tx = 498.89 + (i * 37) % 180
        ty = 200 + (i * 53) % 200
        lines += ["drag %s %.2f %d 0.5" % (START, tx, ty)]
    lines += ["log decoration: settled, the extras swaying", "wait 2"]
    return "\n".join(lines) + "\n"


def save(stage, button, what):
    # The share panel, the save, its result dialog answered.
    return ["log %s pop-up: the share panel" % stage, SHARE, "wait 0.5",
            "log save: %s" % what, button, "wait 0.5",
            "log %s pop-up: the result dialog" % stage, "wait 0.3", DIALOG_OK, "wait 0.5",
            "log %s: after the %s" % (stage, what)]


def eating_bites(count):
    # Decorated with two candies, an extra, a face and a stick, next to the eating stage, then
    # bites round the cake ball, then a favourite and an album picture of the eaten treat.
    bites = [(468.89, 290), (688.89, 290), (498.89, 160), (658.89, 160), (578.89, 375),
             (578.89, 130), (473.89, 220), (578.89, 70), (628.89, 370)]
    lines = ["log eating: decorate the cake pop", "wait 1"]
    lines += pick("candy", 3) + ["drag %s 528.89 290 0.5" % START]
    lines += pick("candy", 9) + ["drag %s 648.89 210 0.5" % START]
    lines += pick("extras", 2) + ["drag %s 728.89 420 0.5" % START]
    lines += ["tap 638.89 575", "wait 0.3", "tap 394.39 378", "wait 0.3"]
    lines += ["tap 788.89 575", "wait 0.3", "tap 736.39 262", "wait 0.3"]
    lines += ["log eating: next to the eating stage", NEXT, "wait 1.5",
              "log eating: %d bites" % count]
    for i in range(count):
        x, y = bites[i % len(bites)]
        lines += ["tap %.2f %.0f" % (x + (i % 7) * 3, y + (i % 5) * 3), "wait 0.05"]
    lines += ["log eating: after the bites", "wait 2"]
    lines += save("eating", PANEL_FAVOURITE, "favourite")
    lines += save("eating", PANEL_ALBUM, "album picture")
    lines += ["wait 1"]
    return "\n".join(lines) + "\n", "decoration:cakepop:3"


def favourite_seed():
    # The shortest way to one favourite the game saves itself: two candies, next, a bite, the
    # share panel's favourite button.
    lines = ["wait 1"] + pick("candy", 3) + ["drag %s 498.89 290 0.5" % START]
    lines += pick("candy", 9) + ["drag %s 663.89 285 0.5" % START]
    lines += [NEXT, "wait 2", "tap 568.89 420", "wait 0.3", SHARE, "wait 0.5",
              PANEL_FAVOURITE, "wait 1", "quit"]
    return "\n".join(lines) + "\n", "decoration:cakepop:4"


def seed_favourites(storage, count):
    # Copies of the saved favourite and its thumbnail under other names, as saves a minute
    # apart before it would have named them (the time of the save in milliseconds).
    folder = os.path.join(storage, "Yumbelle", "fav")
    saved = sorted(n for n in os.listdir(folder) if n.endswith(".png"))
    if not saved:
        return False
    for i in range(count - len(saved)):
        name = "%d.png" % (int(saved[0][: -len(".png")]) - (i + 1) * 60000)
        for sub in ("", "thumbnail"):
            shutil.copyfile(os.path.join(folder, sub, saved[0]), os.path.join(folder, sub, name))
    return True


def from_home_to_gallery():
    return ["log home: loading screen and home", "wait 2.5", "log gallery: opened from home",
            GALLERY_BUTTON, "wait 2"]


def gallery_scrolling(rounds):
    # The strip flung a screen's width at a time (each fling goes on by about two favourites)
    # to its end and back, each let go to settle on a favourite; then the album from the
    # gallery, and home.
    lines = from_home_to_gallery() + ["log gallery: scrolling through 50 favourites"]
    for direction in [1] * rounds + [-1] * rounds:
        x0, x1 = (988.89, 188.89) if direction > 0 else (188.89, 988.89)
        lines += ["drag %.2f 320 %.2f 320 0.15" % (x0, x1), "wait 0.6"]
    lines += ["log save: album picture from the gallery", GALLERY_ALBUM, "wait 0.5",
              "log gallery pop-up: the result dialog", "wait 0.3", DIALOG_OK, "wait 0.5",
              "log gallery: back home", BACK_BUTTON, "wait 2"]
    return "\n".join(lines) + "\n"


def fades(rounds):
    # Home -> gallery -> home: the frames of each fade are the fade's.
    lines = ["log home: loading screen and home", "wait 2.5"]
    for _ in range(rounds):
        lines += ["log gallery: opened from home", GALLERY_BUTTON, "wait 2",
                  "log home: back from the gallery", BACK_BUTTON, "wait 2"]
    return "\n".join(lines) + "\n"


# The taps of the desktop scripts that save: their frames until the result dialog are the
# save's, and the dialog a pop-up of the script's stage.
SAVE_TAPS = {PANEL_FAVOURITE: "favourite", PANEL_ALBUM: "album picture",
             GALLERY_ALBUM: "album picture from the gallery"}


def saves_apart(text):
    out = []
    stage = None
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("log ") and ":" in line:
            stage = line[4:].split(":")[0].strip()
        if line.strip() in SAVE_TAPS and stage:
            out += ["log save: %s" % SAVE_TAPS[line.strip()], line]
            # The wait after the tap: the save and the dialog coming up.
            if i + 1 < len(lines) and lines[i + 1].startswith("wait"):
                out.append(lines[i + 1])
                i += 1
            out.append("log %s: after the save" % stage)
        else:
            out.append(line)
        i += 1
    return "\n".join(out) + "\n"


# A whole game of each recipe, its log lines renamed so each step is a stage of its own: the
# first log line holding a key opens that key's stage, which lasts until the next one.
WHOLE_GAMES = [
    ("cakepop_whole", "cakepop_whole-960x640.script",
     [("loading screen", "home"), ("recipe choice", "choice"), ("batter step", "batter"),
      ("tray step", "tray"), ("oven step", "oven"), ("plating step", "plating"),
      ("decoration stage", "decoration")]),
    ("icecream_whole", "icecream_mint-960x640.script",
     [("loading screen", "home"), ("recipe choice", "choice"), ("mixing step", "mixing"),
      ("freezing step", "freezing"), ("decoration stage", "decoration")]),
]


def whole_game(script, stages, keep_shots=False):
    # The 960 x 640 script in the 1920x1080 screen's centred area, its next button kept at the
    # right margin as the wide cake pop script has it (the same button in every step).
    small = os.path.join(SCRIPTS, script)
    right_edge = widen.right_edge_points(os.path.join(SCRIPTS, "cakepop_whole-960x640.script"),
                                         os.path.join(SCRIPTS, "cakepop_whole-2340x1080.script"))
    width, height = (int(v) for v in SIZE.split("x"))
    out = []
    stage = None
    for line in widen.widen(small, width, height, right_edge, keep_shots):
        if line.startswith("log ") and ":" in line:
            what = line[4:].split(":", 1)[1].strip()
            for key, name in stages:
                if key in what:
                    stage = name
            line = "log %s: %s" % (stage, what)
        if line == "quit":
            # Some frames of the decoration stage the game has come into.
            out.append("wait 2")
        out.append(line)
    return "\n".join(out) + "\n"


def runs():
    for name in sorted(os.listdir(SCRIPTS)):
        if name.endswith("-1920x1080.script"):
            text = open(os.path.join(SCRIPTS, name)).read()
            yield name[: -len(".script")], saves_apart(without_shots(text)), start_at_of(text), None
    for name, script, stages in WHOLE_GAMES:
        yield "%s-%s" % (name, SIZE), saves_apart(whole_game(script, stages)), None, None
    yield "decoration_100_toppings", decoration_toppings(100), "decoration:cakepop:3", None
    text, start = eating_bites(200)
    yield "eating_200_bites", text, start, None
    yield "gallery_50_favourites", gallery_scrolling(25), None, 50
    yield "fade_home_gallery_home", fades(5), None, None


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


def program(args, folder, script, start, stats):
    command = ["taskset", "-c", args.core, args.program, "--headless", "--size", SIZE,
               "--script", os.path.join(folder, script), "--shots", folder,
               "--writable", folder + "/w", "--storage", folder + "/s",
               "--log", folder + "/log.txt"]
    if stats:
        command += ["--frame-stats", stats]
    if start:
        command += ["--start-at", start]
    return command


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
    for name, text, start, favourites in runs():
        if args.only and args.only not in name:
            continue
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        if favourites:
            seed, seed_start = favourite_seed()
            open(os.path.join(folder, "seed.script"), "w").write(seed)
            subprocess.run(program(args, folder, "seed.script", seed_start, None),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if not seed_favourites(folder + "/s", favourites):
                print("| %s | (no favourite to seed the storage with) | | | | | | |" % name)
                continue
        open(os.path.join(folder, "run.script"), "w").write(text)
        stats = os.path.join(folder, "frames.txt")
        result = subprocess.run(program(args, folder, "run.script", start, stats),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if result.returncode != 0 or not os.path.exists(stats):
            print("| %s | (failed, status %d) | | | | | | |" % (name, result.returncode))
            continue
        stages = summary(stats)
        for stage, f in stages.items():
            # The whole run's row only for a run that names no stage.
            if "frame" not in f or (stage == "all" and len(stages) > 1):
                continue
            print("| %s | %s | %d | %.2f | %.2f | %.2f | %.0f/%.0f | %.2f/%.2f |" % (
                name, stage, f.get("frames", 0), f["frame"][0], f["frame"][2], f["frame"][3],
                f["draw calls"][0], f["draw calls"][3], f["overdraw"][0], f["overdraw"][3]))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
