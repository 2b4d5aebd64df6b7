#!/usr/bin/env python3
"""Frame figures of every screen of the picture list (tools/screenshots/shots.json), from the
program's own frame report (--report-frames): each shot is played in a run of its own (English,
720x1280, the shot's saved state, its launch when it has one), then left alone for IDLE seconds.
Printed per shot and renderer: the CPU time of the frames (median, 99th percentile and worst),
first while the screen is reached (every frame of the run up to the idle part: entering it,
building it, its pictures' uploads) and then while idle, and the heap allocations of the idle
frames (worst frame and total). With the null renderer an idle frame must allocate nothing: a
shot whose idle frames do fails the run (exit 1).
Usage: screens.py ZOLVARA [null|gles2 ...] [--only SHOT ...]"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "screenshots"))
import take  # noqa: E402  (the picture list, its saved states and its steps)

IDLE = 3.0
FRAME = 1 / 60
SIZE = (720, 1280)
LANGUAGE = 1


def frames_of(report):
    """(cpu_ms, allocs) of each frame line of a frame report."""
    rows = []
    with open(report, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            words = line.split()
            rows.append((float(words[1]), int(words[7])))
    return rows


def spread(values):
    if not values:
        return (0, 0, 0)
    values = sorted(values)
    rank = lambda share: values[max(0, min(len(values) - 1, -(-int(share * len(values) * 1000) // 1000) - 1))]
    return (rank(0.5), rank(0.99), values[-1])


def run_shot(zolvara, work, shot, renderer):
    name, state, steps, _ = shot
    own = os.path.join(work, f"{name}-{renderer}")
    os.makedirs(own)
    vw = SIZE[0] * take.DESIGN_HEIGHT / SIZE[1]
    lines = [take.fill_in(step, vw) for step in steps] + [f"wait {IDLE}", "quit"]
    script = os.path.join(own, "script.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    report = os.path.join(own, "frames.txt")
    run = subprocess.run([zolvara, "--headless", "--renderer", renderer, "--frame", f"{SIZE[0]}x{SIZE[1]}",
                          "--clock", "1700000000", "--seed", "7", "--data-dir", os.path.join(own, "data"),
                          "--settings-from", take.state_file(own, state, LANGUAGE), "--script", script,
                          "--report-frames", report], capture_output=True, text=True)
    if run.returncode != 0:
        sys.stderr.write(run.stderr[-2000:])
        return None
    rows = frames_of(report)
    idle = int(round(IDLE / FRAME))
    return rows[:-idle], rows[-idle:]


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    zolvara, args = args[0], args[1:]
    only = set()
    if "--only" in args:
        at = args.index("--only")
        only, args = set(args[at + 1:]), args[:at]
    renderers = args or ["null", "gles2"]
    shots = [shot for shot in take.SHOTS if not only or shot[0] in only]
    failed = []
    print(f"{'shot':24} {'renderer':8} {'reaching: frames cpu med/p99/worst ms':40} "
          f"{'idle: cpu med/p99/worst ms':28} idle allocs worst/total")
    with tempfile.TemporaryDirectory() as work:
        for renderer in renderers:
            for shot in shots:
                result = run_shot(zolvara, work, shot, renderer)
                if result is None:
                    print(f"{shot[0]:24} {renderer:8} the run failed")
                    failed.append(f"{shot[0]} ({renderer}): the run failed")
                    continue
                reaching, idle = result
                r, i = spread([c for c, _ in reaching]), spread([c for c, _ in idle])
                allocs = [a for _, a in idle]
                print(f"{shot[0]:24} {renderer:8} {len(reaching):6} {r[0]:8.3f} {r[1]:8.3f} {r[2]:8.3f}"
                      f"{'':13} {i[0]:8.3f} {i[1]:8.3f} {i[2]:8.3f}    {max(allocs):5} {sum(allocs):7}",
                      flush=True)
                if renderer == "null" and max(allocs) > 0:
                    failed.append(f"{shot[0]}: {sum(allocs)} allocation(s) in idle frames")
    if failed:
        print("idle frames that allocate with the null renderer, or runs that failed:\n  " + "\n  ".join(failed),
              file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
