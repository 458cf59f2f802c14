#!/usr/bin/env python3
"""sound_heard.py CASE WORK ASSETS -- listens to what real_sound.sh recorded from the sound
server (WORK/heard.raw: 44100 Hz, stereo, signed 16-bit) beside the game's --events log and the
moments of its taps and its exit (WORK/times.txt), and says what a player would have heard.

The recording's last sample was taken when the recorder was stopped, which places every sample
on the wall clock; a tap places the frame whose event it caused (the first sound after it), and
the frames after it follow at 60 a second."""
import array
import json
import math
import sys
import wave

RATE = 44100
FULL = 32768.0


def load(work):
    heard = array.array("h")
    with open(f"{work}/heard.raw", "rb") as f:
        data = f.read()
    heard.frombytes(data[: len(data) // 4 * 4])
    times = [line.split() for line in open(f"{work}/times.txt")]
    events = [json.loads(line) for line in open(f"{work}/events.txt")]
    return heard, times, events


class Recording:
    def __init__(self, heard, recorded_ns, first_tap_ns):
        self.first_tap_ns = first_tap_ns
        self.left = heard[0::2]
        self.right = heard[1::2]
        self.frames = len(self.left)
        self.start_ns = recorded_ns - self.frames * 1_000_000_000 // RATE

    def at(self, ns):  # the sample frame heard at a moment of the wall clock
        return max(0, min(self.frames, (ns - self.start_ns) * RATE // 1_000_000_000))

    def ms(self, frame):  # a sample frame's moment, in ms after the first tap
        return (self.start_ns + frame * 1_000_000_000 // RATE - self.first_tap_ns) / 1e6

    def peak(self, a, b):
        a, b = max(0, a), min(self.frames, b)
        if a >= b:
            return 0
        return max(max(map(abs, self.left[a:b])), max(map(abs, self.right[a:b])))

    def rms(self, a, b):
        total = sum(x * x for x in self.left[a:b]) + sum(x * x for x in self.right[a:b])
        return math.sqrt(total / (2 * (b - a)))

    def first_louder(self, a, b, level):
        for i in range(max(0, a), min(self.frames, b)):
            if abs(self.left[i]) > level or abs(self.right[i]) > level:
                return i
        return None

    def last_sound(self):
        for i in range(self.frames - 1, -1, -1):
            if self.left[i] or self.right[i]:
                return i
        return None

    def longest_zero_run(self, a, b):
        best = run = 0
        at = a
        for i in range(a, b):
            if self.left[i] == 0 and self.right[i] == 0:
                run += 1
                if run > best:
                    best, at = run, i - run + 1
            else:
                run = 0
        return best, at


def wav_samples(path):
    with wave.open(path) as w:
        s = array.array("h")
        s.frombytes(w.readframes(w.getnframes()))
        return s[:: w.getnchannels()], w.getframerate()


def mix_gain(assets):
    """The one gain the window plays every sound at: the music, the two loudest effects and
    the loudest voice line together brought below 0.9 of full scale."""
    with open(f"{assets}/manifest.json") as f:
        files = {name: s["file"] for name, s in json.load(f)["sounds"].items()}
    music = voice = 0.0
    effects = []
    for name, file in files.items():
        p = max(map(abs, wav_samples(f"{assets}/{file}")[0])) / FULL
        if name == "bgm":
            music = max(music, p)
        elif name.startswith(("vessa", "lumo", "kettrin")):
            voice = max(voice, p)
        else:
            effects.append(p)
    effects.sort(reverse=True)
    loudest = music + sum(effects[:2]) + voice
    return min(1.0, 0.9 / loudest)


def db(x):
    return 20 * math.log10(max(x, 1e-9))


def main():
    case, work, assets = sys.argv[1:4]
    heard, times, events = load(work)
    taps = [(int(t[1]), int(t[2])) for t in times if t[0] == "tap"]
    exit_ns = next(int(t[1]) for t in times if t[0] == "exit")
    rec = Recording(heard, next(int(t[1]) for t in times if t[0] == "recorded"), taps[0][0])
    faults = []
    print(f"{rec.frames / RATE:.2f} s recorded, peak {rec.peak(0, rec.frames) / FULL:.3f} of full scale")

    sounds = [e for e in events if e.get("event") == "sound"]
    # Each tap places the first sound asked for after it; the later sounds follow by frames.
    # (a tap is written down with the last frame dumped before it, at most ten frames back).
    anchors = []
    for tap_ns, dumped in taps:
        caused = next((e for e in sounds if e["frame"] > dumped), None)
        if caused:
            anchors.append((caused["frame"], tap_ns))

    def asked_ns(frame):
        base = max((a for a in anchors if a[0] <= frame), default=None)
        return None if base is None else base[1] + (frame - base[0]) * 1_000_000_000 // 60

    if case == "silent":
        if sounds:
            faults.append(f"the game asked for sounds with both options off: {sounds[:3]}")
        p = rec.peak(0, rec.frames)
        if p:
            faults.append(f"a sample of {p} was heard with music and effects off")

    # Effects over silence, so that each one's first sample can be found.
    if case == "effects":
        worst = 0
        for e in sounds:
            at = asked_ns(e["frame"])
            if at is None:
                continue
            a = rec.at(at)
            quiet_before = rec.peak(a - RATE * 150 // 1000, a) < 0.01 * FULL
            onset = rec.first_louder(a - RATE // 50, a + RATE * 150 // 1000, 0.01 * FULL)
            if onset is None:
                faults.append(f"{e['name']} asked for at frame {e['frame']} was not heard")
                continue
            late = (onset - a) * 1000 / RATE
            if quiet_before:
                worst = max(worst, late)
                print(f"{e['name']} (frame {e['frame']}) heard {late:.0f} ms after it was asked for")
                if late > 100:
                    faults.append(f"{e['name']} was heard {late:.0f} ms after frame {e['frame']} asked for it")
        first = rec.first_louder(0, rec.frames, 0)
        if first is None:
            faults.append("not one effect was heard")
        else:
            if rec.ms(first) < 0:
                faults.append(f"a sound {-rec.ms(first):.0f} ms before the first tap")
            # The device's first sound rises from rest, as the effect's file does, not at a jump.
            start = rec.peak(first, first + 2) / FULL
            print(f"the first sound is heard {rec.ms(first):.0f} ms after the first tap, from {start:.4f} of full scale")
            if start > 0.005:
                faults.append(f"the first sound begins at {start:.3f} of full scale: a click")
        print(f"longest wait for an effect: {worst:.0f} ms")

    if case in ("music", "busy", "hidden"):
        bgm = [e for e in sounds if e["name"] == "bgm"]
        if not bgm:
            faults.append("the round asked for no music")
        else:
            begun = rec.at(asked_ns(bgm[0]["frame"]))
            onset = rec.first_louder(begun - RATE // 50, rec.frames, 0)
            ends = rec.at(exit_ns)
            held = 0  # sample frames the music waited while the window was out of sight
            if case == "hidden":
                held, at = rec.longest_zero_run(onset, ends)
                print(f"hidden: the music waits {held * 1000 / RATE:.0f} ms")
                if held < RATE // 2:
                    faults.append(f"the music went on while the window was minimised (silent {held} samples at most)")
                else:
                    # Gone quiet and back, each without a jump: faded rather than cut.
                    stopped = rec.peak(at - RATE // 500, at) / FULL
                    back = rec.peak(at + held, at + held + 2) / FULL
                    print(f"its last 2 ms before hiding at {stopped:.4f} of full scale, back from {back:.4f}")
                    if stopped > 0.01:
                        faults.append(f"the music is cut from {stopped:.3f} of full scale when hidden: a click")
                    if back > 0.005:
                        faults.append(f"the music comes back at {back:.3f} of full scale: a click")
                    gaps = [(onset + RATE // 10, at), (at + held, ends - RATE // 20)]
            if case != "hidden" or held < RATE // 2:
                gaps = [(onset + RATE // 10, ends - RATE // 20)]

            # The music alone: the pause's effect is over a second before the exit.
            a, b = ends - RATE * 11 // 10, ends - RATE // 10
            file, file_rate = wav_samples(f"{assets}/bgm.wav")
            f0 = (a - onset - held) * file_rate // RATE % len(file)
            part = [file[(f0 + i) % len(file)] for i in range((b - a) * file_rate // RATE)]
            expected = math.sqrt(sum(x * x for x in part) / len(part)) * mix_gain(assets)
            level = rec.rms(a, b)
            print(f"music: {db(level / FULL):.1f} dB of full scale, the file at the mix's gain {db(expected / FULL):.1f} dB")
            if abs(db(level) - db(expected)) > 1.0:
                faults.append(f"the music plays at {db(level / FULL):.1f} dB, not {db(expected / FULL):.1f} dB")
            run, at = max(rec.longest_zero_run(a, b) for a, b in gaps)
            print(f"longest silence inside the music: {run} samples")
            if run >= RATE // 1000:
                faults.append(f"the music stops for {run * 1000 / RATE:.1f} ms at {rec.ms(at):.0f} ms")
            loud = rec.peak(0, rec.frames)
            if loud >= 0.985 * FULL:
                faults.append(f"a sample at {loud / FULL:.3f} of full scale: clipped")
            # At exit: the sound stops soon after SIGTERM, faded rather than cut.
            last = rec.last_sound()
            after = (last - ends) * 1000 / RATE
            tail = rec.peak(last - RATE // 500, last + 1) / FULL
            before = rec.peak(ends - RATE // 20, ends) / FULL
            print(f"at exit: the music at {before:.3f} of full scale, its last 2 ms at {tail:.4f}, silent {after:.0f} ms after SIGTERM")
            if before < 0.02:
                faults.append("the music was not playing when the game was ended")
            if tail > 0.01:
                faults.append(f"the sound is cut at exit from {tail:.3f} of full scale: a click")
            if after > 300:
                faults.append(f"the sound goes on {after:.0f} ms after SIGTERM")

    for f in faults:
        print("FAULT:", f)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
