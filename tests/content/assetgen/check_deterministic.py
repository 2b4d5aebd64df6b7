#!/usr/bin/python3
# Runs the asset generator into a temporary folder and compares the result, file by file and
# byte by byte, with the resource tree the build generated. Any difference (a file more, a file
# less, other bytes) means the generator depends on something besides its sources.
import argparse
import filecmp
import os
import subprocess
import sys
import tempfile


def files(root):
    out = set()
    for folder, _, names in os.walk(root):
        for name in names:
            out.add(os.path.relpath(os.path.join(folder, name), root))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--generator", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--built", required=True)
    args = ap.parse_args()
    if not os.path.isdir(args.built):
        print(f"no generated resources at {args.built}; build the 'assets' target first")
        return 1
    with tempfile.TemporaryDirectory(prefix="zv_assetgen_") as tmp:
        again = os.path.join(tmp, "Resources")
        subprocess.run([sys.executable, args.generator, "--resources", args.resources, "--out", again], check=True)
        built, fresh = files(args.built), files(again)
        problems = [f"only in the build: {n}" for n in sorted(built - fresh)]
        problems += [f"only in the new run: {n}" for n in sorted(fresh - built)]
        problems += [f"differs: {n}" for n in sorted(built & fresh)
                     if not filecmp.cmp(os.path.join(args.built, n), os.path.join(again, n), shallow=False)]
    for p in problems[:40]:
        print(p)
    print(f"{len(built)} files compared, {len(problems)} differences")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
