#!/usr/bin/env python3
"""Photographs every screen of shots.json in every language at every frame shape, headless on
GLES2, into OUT/<shot>/<language>-<width>x<height>.png, with OUT/index.html showing them side by
side by screen and language. The shots without a launch share one run of the game per language
and shape; a shot with a launch gets a run of its own, from the splash on. Naming shots takes only
those (the index keeps the pictures already in OUT). Usage: take.py ZOLVARA OUT [SHOT ...]"""

import concurrent.futures
import html
import json
import os
import re
import subprocess
import sys
import tempfile

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "shots.json"), encoding="utf-8") as _f:
    _SHOTS = json.load(_f)


def _steps(shot):
    """The shot's steps; a launched shot's begin with those of its launch, from the splash on."""
    return _SHOTS["launches"][shot["launch"]] + shot["steps"] if "launch" in shot else shot["steps"]


# (name, state, steps, launched)
SHOTS = [(shot["name"], shot["state"], _steps(shot), "launch" in shot) for shot in _SHOTS["shots"]]
LANGUAGES = [tuple(language) for language in _SHOTS["languages"]]
SIZES = [tuple(size) for size in _SHOTS["sizes"]]
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
STATES = os.path.join(ROOT, "tests", "fixtures", "saved-states")
DESIGN_HEIGHT = 2048


def state_file(work, name, language):
    """The saved state `name` in `language`, written to the work folder."""
    with open(os.path.join(STATES, name + ".json"), encoding="utf-8") as f:
        state = json.load(f)
    state["current_lang"] = language
    state["first_lang"] = 1
    path = os.path.join(work, f"{name}-{language}.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(state, f)
    return path


def fill_in(step, vw):
    """The step with {cx}, {vw} and {vh} (each optionally plus or minus design units, {cx+170})
    worked out for a visible area `vw` units wide."""
    def value(match):
        base = {"cx": vw / 2, "vw": vw, "vh": DESIGN_HEIGHT}[match.group(1)]
        return f"{base + float(match.group(2) or 0):.1f}"
    return re.sub(r"\{(cx|vw|vh)([+-][0-9.]+)?\}", value, step)


def script_for(work, out, shots, language, size):
    """One run's script: each shot's steps, then its picture. A shared run loads each shot's state
    before its steps; a launched shot's run starts with its state already in the store."""
    width, height = size
    vw = width * DESIGN_HEIGHT / height
    lines = []
    for name, state, steps, launched in shots:
        if not launched:
            lines.append(f"load-settings {state_file(work, state, language)}")
        lines += [fill_in(step, vw) for step in steps]
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        lines.append(f"screenshot {os.path.join(folder, f'{language}-{width}x{height}.png')}")
    path = os.path.join(work, f"script-{language}-{width}x{height}.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return path


def write_index(out):
    rows = []
    head = "".join(f"<th>{html.escape(name)}</th>" for _, name in LANGUAGES)
    for shot, _, _, _ in SHOTS:
        cells = []
        for language, _ in LANGUAGES:
            pictures = []
            for width, height in SIZES:
                rel = f"{shot}/{language}-{width}x{height}.png"
                if os.path.exists(os.path.join(out, rel)):
                    pictures.append(f'<a href="{rel}"><img src="{rel}" title="{width}x{height}"></a>')
                else:
                    pictures.append(f'<span class="missing">{width}x{height}: none</span>')
            cells.append("<td>" + "".join(pictures) + "</td>")
        rows.append(f"<tr><th>{html.escape(shot)}</th>{''.join(cells)}</tr>")
    page = f"""<!doctype html><meta charset="utf-8"><title>Zol Vara screens</title>
<style>body{{font-family:sans-serif;background:#222;color:#eee}} td,th{{vertical-align:top;padding:6px}}
img{{height:260px;margin-right:4px;border:1px solid #555}} .missing{{color:#888;font-size:12px}}</style>
<h1>Every screen, by language and frame shape</h1>
<table><tr><th></th>{head}</tr>{''.join(rows)}</table>
"""
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)


WORKERS = max(1, min(6, (os.cpu_count() or 2) // 2))


def runs(wanted):
    """The shots of each run of the game: the shared one, then one for each launched shot."""
    shots = [shot for shot in SHOTS if not wanted or shot[0] in wanted]
    shared = [shot for shot in shots if not shot[3]]
    return ([shared] if shared else []) + [[shot] for shot in shots if shot[3]]


def photograph(zolvara, work, out, language, name, size, shots):
    """One run of the game: these shots in one language at one frame shape."""
    own = os.path.join(work, f"{language}-{size[0]}x{size[1]}-{shots[0][0]}")
    os.makedirs(own)
    data = os.path.join(own, "data")
    script = script_for(own, out, shots, language, size)
    first = state_file(own, shots[0][1], language)
    run = subprocess.run([zolvara, "--headless", "--renderer", "gles2", "--frame", f"{size[0]}x{size[1]}",
                          "--clock", "1700000000", "--seed", "7", "--data-dir", data, "--settings-from", first,
                          "--script", script], capture_output=True, text=True)
    what = shots[0][0] if shots[0][3] else "the shared shots"
    print(f"{name} {size[0]}x{size[1]} {what}: {'ok' if run.returncode == 0 else f'failed ({run.returncode})'}",
          flush=True)
    if run.returncode != 0:
        sys.stderr.write(run.stderr[-2000:])
    return run.returncode == 0


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    zolvara, out, wanted = sys.argv[1], os.path.abspath(sys.argv[2]), set(sys.argv[3:])
    unknown = wanted - {shot[0] for shot in SHOTS}
    if unknown:
        sys.exit(f"no such shot: {', '.join(sorted(unknown))}")
    os.makedirs(out, exist_ok=True)
    jobs = [(language, name, size, shots) for language, name in LANGUAGES for size in SIZES for shots in runs(wanted)]
    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        results = list(pool.map(lambda job: photograph(zolvara, work, out, *job), jobs))
    failed = sum(1 for ok in results if not ok)
    write_index(out)
    print(f"pictures in {out}/index.html")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
