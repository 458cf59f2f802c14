#!/usr/bin/env python3
"""soak.py -- long seeded random play of a sanitizer build through the headless runner.

Plays FRAMES frames of random input, half from an empty data directory and half from a
settled one (a chosen language, a high score, a saved round, achievements), in runs of at
most CHUNK frames: a run that leaves the game (the back key on the main menu) is followed by
the next on the same directory. The input is random but biased towards the ways into every
screen: rounds at each level, the replay viewer, both consoles, the full data reset and the
daily lottery (each run sees another day of the month). Fails on any sanitizer report or an
exit status other than 0; prints the frames played and the screens seen.

usage: soak.py BINARY ASSETS WORK_DIR [--frames N] [--seed S] [--chunk N]
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys

SCREENS = {0: "language select", 1: "tutorial", 2: "main menu", 3: "play screen",
           4: "difficulty select", 5: "maker", 6: "high score", 7: "options",
           8: "replay viewer", 10: "control console", 11: "system console",
           13: "bonus reveal", 15: "lottery"}
SAMPLE_EVERY = 25  # frames between two looks at the state

# Where the screens' boxes rest (x, y on the 360 x 640 screen).
MAIN_BUTTON = {k: (64, 126 + 60 * (k - 1)) for k in range(1, 8)}
STRIP = {1: (180, 131), 2: (180, 227), 3: (180, 323), 4: (180, 419), 5: (180, 300)}
PAUSE_ROW = {k: (180, 64 + 50 * (k - 1)) for k in range(1, 5)}
OPTION_ROW = {1: (64, 126), 2: (64, 186), 3: (64, 246), 4: (64, 306), 5: (64, 366),
              6: (64, 426), 7: (240, 126), 8: (240, 186)}
CONSOLE_ROW = {k: (300, 40 + 70 * (k - 1)) for k in range(1, 6)}  # the switches
LANGUAGE_BAR = {1: (180, 95), 2: (180, 135)}
VIEWER_BUTTON = (180, 524)
MAKER_PICTURE = (180, 320)
DIRECTIONS = {"left": (-60, 0), "right": (60, 0), "up": (0, -60), "down": (0, 60)}


class Script:
    """Input script lines from frame 1 on; `at` is the next free frame."""

    def __init__(self, rng):
        self.rng = rng
        self.at = 1
        self.lines = []
        self.answers = []
        self.level = rng.randint(0, 4)  # of the last round started

    def wait(self, low, high=None):
        self.at += low if high is None else self.rng.randint(low, high)

    def tap(self, point, jitter=6):
        x = point[0] + self.rng.randint(-jitter, jitter)
        y = point[1] + self.rng.randint(-jitter, jitter)
        self.lines += [f"{self.at} press {x} {y}", f"{self.at + 1} release {x} {y}"]
        self.at += 2

    def swipe(self, direction):
        dx, dy = DIRECTIONS[direction]
        x, y = self.rng.randint(60, 300), self.rng.randint(120, 520)
        self.lines += [f"{self.at} press {x} {y}", f"{self.at + 1} move {x + dx // 2} {y + dy // 2}",
                       f"{self.at + 2} release {x + dx} {y + dy}"]
        self.at += 3

    def key(self, name):
        self.lines.append(f"{self.at} key {name}")
        self.at += 2

    def text(self):
        return "\n".join(self.lines + [f"answer {a}" for a in self.answers]) + "\n"


def steer(s, frames):
    """Swipes, arrow keys and holds of the joystick for about `frames` frames."""
    end = s.at + frames
    while s.at < end:
        kind = s.rng.random()
        direction = s.rng.choice(list(DIRECTIONS))
        if kind < 0.5:
            s.swipe(direction)
        elif kind < 0.9:
            s.key(direction)
        else:
            dx, dy = DIRECTIONS[direction]
            s.lines += [f"{s.at} press {180 + dx} {480 + dy}", f"{s.at + 9} release {180 + dx} {480 + dy}"]
            s.at += 10
        s.wait(4, 40)


def play_round(s):
    s.level = s.level % 5 + 1  # the levels in turn, so that every run plays each
    level = s.level
    s.tap(MAIN_BUTTON[1 if level <= 4 else 2])
    s.wait(90, 110)  # the strips slide in
    s.tap(STRIP[level], jitter=20)
    s.wait(180, 200)  # the countdown
    steer(s, s.rng.choice([200, 600, 1500, 4000]))
    if s.rng.random() < 0.3:
        s.key("back")  # pause in the middle, then go on or give up
        s.wait(20, 40)
    s.wait(30, 120)
    s.tap(PAUSE_ROW[s.rng.choice([2, 2, 2, 3, 1, 4])], jitter=10)
    s.wait(40, 80)


def watch_replay(s):
    s.tap(MAIN_BUTTON[3])
    s.wait(30, 60)
    for _ in range(s.rng.randint(0, 3)):
        s.wait(60, 600)
        s.tap(VIEWER_BUTTON)
    s.wait(60, 900)
    s.key("back")
    s.wait(30, 60)


def watch_whole_replay(s):
    s.tap(MAIN_BUTTON[3])
    s.wait(2000, 3000)
    s.key("back")
    s.wait(30, 60)


def visit_consoles(s):
    s.tap(MAIN_BUTTON[6])
    s.wait(50, 70)
    for _ in range(s.rng.randint(0, 3)):
        s.tap(OPTION_ROW[s.rng.choice([1, 2, 3, 7, 8])])
        s.wait(5, 30)
    console = s.rng.choice([4, 5, 5])
    s.tap(OPTION_ROW[console])
    s.wait(90, 110)  # the rows slide in one after the other
    rows = [1, 2] if console == 4 else [1, 3, 4, 5]  # the system console's row 2 is the reset
    for _ in range(s.rng.randint(0, 4)):
        s.tap(CONSOLE_ROW[s.rng.choice(rows)], jitter=15)
        s.wait(10, 40)
    if console == 5 and s.rng.random() < 0.6:
        s.tap(CONSOLE_ROW[2], jitter=15)
        s.wait(10, 20)
    s.key("back")
    s.answers.append(s.rng.choice(["yes", "yes", "no"]))
    s.wait(30, 60)
    if s.rng.random() < 0.7:
        s.tap(OPTION_ROW[6])  # back to the main menu, storing the options
    else:
        s.key("back")
    s.wait(40, 70)


def choose_language(s):
    s.wait(30, 60)
    s.tap(LANGUAGE_BAR[s.rng.choice([1, 2])], jitter=20)
    for _ in range(3):  # the tutorial's pages
        s.wait(20, 30)
        s.tap((180, 320), jitter=100)
    s.wait(60, 80)


def side_screen(s, button=None):
    button = button or s.rng.choice([4, 5])
    s.tap(MAIN_BUTTON[button])
    s.wait(40, 200)
    if button == 5:
        s.tap(MAKER_PICTURE, jitter=60)
    else:
        s.tap((335, 17), jitter=10)  # the leaderboard corner
    s.wait(30, 200)
    s.key("back")
    s.wait(30, 60)


def lottery(s):
    s.wait(20, 120)
    s.tap((180, 320), jitter=120)  # starts the draw
    s.wait(500, 900)
    s.tap((180, 320), jitter=120)  # takes the result
    s.wait(60, 120)


def anything(s):
    for _ in range(s.rng.randint(1, 6)):
        kind = s.rng.random()
        if kind < 0.6:
            s.tap((s.rng.randint(0, 359), s.rng.randint(0, 639)), jitter=0)
        elif kind < 0.75:
            s.swipe(s.rng.choice(list(DIRECTIONS)))
        elif kind < 0.99:
            s.key(s.rng.choice(["left", "right", "up", "down", "32", "13", "65"]))
        else:
            s.key("back")
        s.wait(2, 60)


MACROS = [(play_round, 30), (watch_replay, 8), (visit_consoles, 10), (choose_language, 4),
          (side_screen, 5), (lottery, 4), (anything, 8)]


def make_script(rng, frames, opening):
    s = Script(rng)
    for macro in opening:
        macro(s)
    functions, weights = zip(*MACROS)
    while s.at < frames:
        rng.choices(functions, weights)[0](s)
    return s.text()


def settle(data_dir, replay_file):
    """A data directory as a player leaves it: language, tutorial seen, a saved round of
    level 2 with a bonus chance won and one lost."""
    os.makedirs(data_dir, exist_ok=True)
    with open(os.path.join(data_dir, "setting.ini"), "w") as f:
        f.write("[system]\nbuild = 40\nlanguage = 2\ntutorial = 1\nguesture_tutorial = 1\n"
                "__main_character = 2\nkey = 2\n[game]\nhigh_score = 12345\ndifficulty = 2\n"
                "replay = 1\nsnow = 1\n")
    with open(os.path.join(data_dir, "day_db.ini"), "w") as f:
        f.write("[system]\nday = 31\ncharacter_num = 4\n")
    with open(os.path.join(data_dir, "achievements.json"), "w") as f:
        json.dump({"achievements": {"ach_main_menu": 100, "ach_level_3": 100},
                   "scores": {"board_high_score": 12345}}, f)
    shutil.copy(replay_file, os.path.join(data_dir, "replay.txt"))


def run(binary, assets, data_dir, work, seed, day, frames, opening, seen):
    """One run; returns the frames it played."""
    rng = random.Random(seed)
    script = os.path.join(work, "input.txt")
    with open(script, "w") as f:
        f.write(make_script(rng, frames, opening))
    dump, events = os.path.join(work, "dump.jsonl"), os.path.join(work, "events.jsonl")
    suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1",
               LSAN_OPTIONS=f"suppressions={suppressions}:print_suppressions=0")
    command = [binary, "--headless", "--nodraw", "--assets", assets, "--data-dir", data_dir,
               "--seed", str(seed), "--day", str(day), "--frames", str(frames), "--input", script,
               "--events", events, "--dump", dump,
               "--dump-at", ",".join(str(f) for f in range(SAMPLE_EVERY, frames + 1, SAMPLE_EVERY))]
    done = subprocess.run(command, stderr=subprocess.PIPE, text=True, errors="replace", env=env)
    if done.returncode != 0 or "Sanitizer" in done.stderr or "runtime error" in done.stderr:
        sys.stderr.write(done.stderr)
        keep = os.path.join(work, f"failed-{seed}.txt")
        shutil.copy(script, keep)
        raise SystemExit(f"soak: run with seed {seed}, day {day} failed (status {done.returncode}); "
                         f"its input is {keep}")
    last = 0
    with open(dump) as f:
        for line in f:
            state = json.loads(line)
            last = state["frame"]
            menu = state["menu"]
            for number, name in SCREENS.items():
                if menu[number] == 1:
                    seen.add(name)
            if (menu[3] == 1 and state["background_process"] == 0 and state["replay"] == 0
                    and state["game_count_down"] == 0 and state["pause"] == 0):
                seen.add(f"round at level {int(state['set_difficulty'])}")
    with open(events) as f:
        for line in f:
            event = json.loads(line)
            last = max(last, event["frame"])
            if event["event"] == "restart":
                seen.add("full data reset")
    return min(frames, max(last, 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("assets")
    parser.add_argument("work")
    parser.add_argument("--frames", type=int, default=1000000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--chunk", type=int, default=25000)
    parser.add_argument("--verbose", action="store_true", help="say what each run saw")
    a = parser.parse_args()
    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(a.work)
    seen, played, runs = set(), 0, 0
    rng = random.Random(a.seed)
    saved_round = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "regression",
                               "level2_bonus_won_and_lost", "replay.txt")
    # The empty directory first asks for the language, then every screen is tried once in
    # turn; the settled one first shows its saved round.
    tour = [choose_language] + [play_round] * 5 + [watch_replay, lambda s: side_screen(s, 4),
                                                   lambda s: side_screen(s, 5), visit_consoles]
    for start, opening in (("empty", tour), ("settled", [lottery, watch_whole_replay])):
        data_dir = os.path.join(a.work, start)
        if start == "settled":
            settle(data_dir, saved_round)
        goal = played + a.frames // 2
        while played < goal:
            frames = min(a.chunk, goal - played)
            before = set(seen)
            played += run(a.binary, a.assets, data_dir, a.work, rng.randrange(1 << 31),
                          rng.randint(1, 31), frames, opening, seen)
            if a.verbose:
                print(f"soak: run {runs + 1} ({start}): {played} frames so far; new: "
                      f"{', '.join(sorted(seen - before)) or 'nothing'}")
            opening = [lottery]  # a new day opens the lottery first
            runs += 1
    wanted = set(SCREENS.values()) | {f"round at level {n}" for n in range(1, 6)} | {"full data reset"}
    print(f"soak: {played} frames in {runs} runs, clean; seen: {', '.join(sorted(seen))}")
    if wanted - seen:
        print(f"soak: not seen: {', '.join(sorted(wanted - seen))}")


if __name__ == "__main__":
    main()
