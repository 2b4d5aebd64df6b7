#!/usr/bin/python3
# The looping music tracks repeat without an audible gap: each generated track is decoded (by lame,
# the encoder the build uses, which honours the tracks' gapless tag) and cut into 50 ms windows; a
# window is quiet when its level is 30 dB or more under the track's median window. The quiet run
# across the seam (the quiet windows at the end plus those at the start) must be no longer than the
# longest rest inside the track, so the repeat sounds like one more beat of the music.
import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave
from array import array

LOOPS = ["ui_bgm.mp3", "normal_bgm.mp3", "boss_bgm.mp3"]
WINDOW_SECONDS = 0.05
QUIET_DB = 30.0


def decode(mp3, folder):
    out = os.path.join(folder, os.path.basename(mp3) + ".wav")
    lame = shutil.which("lame") or "/usr/bin/lame"
    subprocess.run([lame, "--quiet", "--decode", mp3, out], check=True)
    with wave.open(out, "rb") as w:
        rate, channels = w.getframerate(), w.getnchannels()
        samples = array("h", w.readframes(w.getnframes()))
    if channels > 1:
        samples = samples[::channels]
    return rate, samples


def window_levels(rate, samples):
    size = max(1, int(rate * WINDOW_SECONDS))
    levels = []
    for start in range(0, len(samples) - size + 1, size):
        chunk = samples[start:start + size]
        rms = math.sqrt(sum(v * v for v in chunk) / size)
        levels.append(20 * math.log10(max(rms, 1e-3)))
    return levels


def quiet_runs(quiet):
    """The lengths of the runs of quiet windows strictly inside the track (not touching an end)."""
    runs, run = [], 0
    for q in quiet:
        if q:
            run += 1
        else:
            runs.append(run)
            run = 0
    # The first run touches the start and the unclosed one the end: both belong to the seam.
    return [r for r in runs[1:] if r]


def seam(quiet):
    head = next((i for i, q in enumerate(quiet) if not q), len(quiet))
    tail = next((i for i, q in enumerate(reversed(quiet)) if not q), len(quiet))
    return head + tail


def check(mp3, folder):
    rate, samples = decode(mp3, folder)
    levels = window_levels(rate, samples)
    if len(levels) < 10:
        return f"{os.path.basename(mp3)}: only {len(levels)} windows of sound"
    median = sorted(levels)[len(levels) // 2]
    quiet = [level <= median - QUIET_DB for level in levels]
    across = seam(quiet)
    longest = max(quiet_runs(quiet), default=0)
    line = (f"{os.path.basename(mp3)}: {len(levels) * WINDOW_SECONDS:.2f} s, quiet across the seam "
            f"{across * WINDOW_SECONDS * 1000:.0f} ms, longest rest inside {longest * WINDOW_SECONDS * 1000:.0f} ms")
    print(line)
    return None if across <= longest else line + ": the repeat has a gap"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--built", required=True, help="the generated resources")
    args = ap.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name in LOOPS:
            path = os.path.join(args.built, "sound", name)
            if not os.path.exists(path):
                failures.append(f"{name}: not generated")
                continue
            failure = check(path, folder)
            if failure:
                failures.append(failure)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
