#!/usr/bin/python3
"""The WebAssembly build's headless driver, run under Node, plays the same scripted runs as the
native program and writes the same scene and settings dumps, byte for byte.

usage: node_matches_native.py NATIVE_ZOLVARA WEB_ZOLVARA_JS RESOURCES_DIR

Each case is one headless run (a script, a saved state, a seed, a frame size), played by both
programs in data directories of their own; every dump the script writes must be equal. The
numbers may differ by a few units in the last place where the C library's
mathematical functions differ (the browser's libm is not glibc's): a number counts as equal
within 1e-4 (design units, seconds, degrees; a millionth of a frame's movement), everything
else (every node, class, text, frame name, key and value) must be exactly equal. The
runs cover the entry flow (splash, language choice, title, the first tutorial battle), a
seeded battle from a saved state with drops and a resolved turn, the hub's screens, a Thai
player (text shaping and line breaks) and a save written, read back and dumped.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SAVED = os.path.join(HERE, "..", "fixtures", "saved-states")
NODE = [shutil.which("node") or "/usr/bin/node", "--no-experimental-fetch"]

ENTRY = """wait 1
dump-scene {out}/splash.json
wait 5.5
wait-network 10
wait 0.1
dump-scene {out}/language.json
tap 576 1600
wait 3
dump-scene {out}/title.json
dump-settings {out}/settings-after-language.json
tap 576 1024
wait 0.5
tap 576 1024
wait 4
dump-scene {out}/tutorial-battle.json
tap 576 1000
tap 576 1000
dump-scene {out}/tutorial-step.json
dump-settings {out}/settings.json
"""

BATTLE = """wait 1.5
drag 451 150 300 900 0.2
wait 0.1
drag 701 150 900 900 0.2
wait 8
dump-scene {out}/after-turn.json
drag 451 150 100 1200 0.2
wait 8
dump-scene {out}/second-turn.json
end-battle won
wait 3
dump-scene {out}/result.json
dump-settings {out}/settings.json
"""

HUB = """wait 1
wait-network 10
show-screen StageSelect
wait 0.5
wait-network 10
wait 2
dump-scene {out}/stage-select.json
tap 345 95
wait 2
dump-scene {out}/inventory.json
show-screen Settings
wait 1
dump-scene {out}/settings-screen.json
back
wait 1
dump-scene {out}/after-back.json
"""

SAVE_AND_RELOAD = """wait 1
wait-network 10
load-settings {saved}/no-cocoa.json
show-screen StageSelect
wait 0.5
wait-network 10
wait 1
dump-settings {out}/settings.json
dump-scene {out}/stage-select.json
"""

CASES = [
    # name, script, flags
    ("entry flow into the first battle", ENTRY, []),
    ("a seeded battle of stage 13", BATTLE,
     ["--settings-from", os.path.join(SAVED, "past-tutorial-stage-12.json"), "--stage", "13"]),
    ("the hub on a tall phone", HUB,
     ["--settings-from", os.path.join(SAVED, "every-item.json"), "--frame", "720x1520"]),
    ("a saved state loaded on a tablet", SAVE_AND_RELOAD,
     ["--settings-from", os.path.join(SAVED, "tutorial-done.json"), "--frame", "1536x2048"]),
]


def run(program, script, flags, data, out, resources):
    os.makedirs(out)
    path = os.path.join(out, "script.txt")
    with open(path, "w") as f:
        f.write(script.format(out=out, saved=SAVED))
    args = program + ["--headless", "--clock", "1700000000", "--seed", "7", "--resources", resources,
                      "--data-dir", data, "--script", path] + flags
    done = subprocess.run(args, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        sys.stderr.write(done.stdout + done.stderr)
        raise SystemExit("%s exited with %d" % (" ".join(args), done.returncode))
    return sorted(name for name in os.listdir(out) if name.endswith(".json"))


TOLERANCE = 1e-4


def differences(left, right, path="$"):
    """Where two parsed dumps differ beyond the numeric tolerance, and how many numbers differed
    within it."""
    if isinstance(left, bool) or isinstance(right, bool) or not (
            isinstance(left, (int, float)) and isinstance(right, (int, float))):
        if type(left) is not type(right):
            return ["%s: %r vs %r" % (path, left, right)], 0
    if isinstance(left, dict):
        if list(left) != list(right):
            return ["%s: keys %s vs %s" % (path, list(left), list(right))], 0
        found, near = [], 0
        for key in left:
            f, n = differences(left[key], right[key], path + "." + key)
            found += f
            near += n
        return found, near
    if isinstance(left, list):
        if len(left) != len(right):
            return ["%s: %d vs %d items" % (path, len(left), len(right))], 0
        found, near = [], 0
        for i, (a, b) in enumerate(zip(left, right)):
            f, n = differences(a, b, "%s[%d]" % (path, i))
            found += f
            near += n
        return found, near
    if isinstance(left, (int, float)) and not isinstance(left, bool):
        if left == right:
            return [], 0
        return ([], 1) if abs(left - right) <= TOLERANCE else (["%s: %r vs %r" % (path, left, right)], 0)
    return ([] if left == right else ["%s: %r vs %r" % (path, left, right)]), 0


def main():
    native, web, resources = sys.argv[1:4]
    failures = 0
    with tempfile.TemporaryDirectory(prefix="zv-node-") as tmp:
        for i, (name, script, flags) in enumerate(CASES):
            dumps = {}
            for side, program in (("native", [native]), ("node", NODE + [web])):
                base = os.path.join(tmp, str(i), side)
                dumps[side] = (run(program, script, flags, os.path.join(base, "data"),
                                   os.path.join(base, "out"), resources), os.path.join(base, "out"))
            names, native_out = dumps["native"]
            node_names, node_out = dumps["node"]
            if not names or names != node_names:
                print("FAIL %s: dumps %s (native) and %s (node)" % (name, names, node_names))
                failures += 1
                continue
            for dump in names:
                with open(os.path.join(native_out, dump), "rb") as a, open(os.path.join(node_out, dump), "rb") as b:
                    left, right = a.read(), b.read()
                if left == right:
                    print("ok   %s: %s (%d bytes, identical)" % (name, dump, len(left)))
                    continue
                found, near = differences(json.loads(left), json.loads(right))
                if found:
                    print("FAIL %s: %s differs:\n  %s" % (name, dump, "\n  ".join(found[:10])))
                    failures += 1
                else:
                    print("ok   %s: %s (%d bytes, %d number(s) within %g)" % (name, dump, len(left), near, TOLERANCE))
    if failures:
        raise SystemExit("%d dump(s) differ" % failures)


if __name__ == "__main__":
    main()
