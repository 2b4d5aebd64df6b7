#!/usr/bin/python3
# The asset generator: draws every picture of the manifest, packs the sprite frames into atlases
# (a property list plus a PNG per atlas) for the two resolution sets "1024" (design x 0.5) and
# "512" (design x 0.25), writes the picture files, UI-widget and armature files, sounds and
# fonts, and copies the hand-written data and text files, into one resource root. The output is
# built in a sibling directory and swapped in at the end, so a failed run never leaves half a
# tree. Deterministic: the same manifest gives the same bytes. Leans on python3-pil, plain-Python
# sound synthesis (sound.py) with lame for MP3, and the Debian fonts.
#
# Usage: assetgen.py --resources <hand-written Resources> --out <resource root> [--stamp FILE] [--jobs N]
import argparse
import json
import math
import multiprocessing
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # the build never writes into the source tree

try:
    from PIL import Image  # noqa: E402
except ImportError:
    raise SystemExit("assetgen: Pillow is missing; install python3-pil (scripts/setup) and use /usr/bin/python3")

import anim  # noqa: E402
import manifest as M  # noqa: E402
import sound  # noqa: E402
from looks import LOOKS  # noqa: E402

RESOLUTIONS = {"1024": 0.5, "512": 0.25}
MAX_SHEET = 2048          # the large set is chosen only on devices taking 2048-pixel textures
PADDING = 2               # pixels between frames: each frame repeats its edge into one of them


def pixel_size(w, h, scale):
    return max(1, int(round(w * scale))), max(1, int(round(h * scale)))


def scaled(img, size):
    """Downscales with premultiplied alpha, so transparent pixels never bleed dark fringes."""
    if img.size == size:
        return img
    return img.convert("RGBa").resize(size, Image.LANCZOS).convert("RGBA")


def render(entry):
    fn = LOOKS.get(entry["look"])
    if fn is None:
        raise SystemExit(f"assetgen: {entry['name']}: unknown look '{entry['look']}'")
    img = fn(entry["w"], entry["h"], **entry["args"])
    if img.size != (entry["w"], entry["h"]):
        img = img.resize((entry["w"], entry["h"]), Image.LANCZOS)
    img = img.convert("RGBA")
    out = {}
    for res, scale in RESOLUTIONS.items():
        out[res] = scaled(img, pixel_size(entry["w"], entry["h"], scale))
    return entry["name"], out


def pack(sizes):
    """Shelf packing of (name, w, h) into a sheet at most MAX_SHEET wide; returns the sheet size
    and the top-left corner of every frame."""
    area = sum((w + PADDING) * (h + PADDING) for _, w, h in sizes)
    widest = max(w for _, w, _ in sizes) + PADDING
    width = 64
    while width < min(MAX_SHEET, max(widest, math.sqrt(area) * 1.15)):
        width *= 2
    width = min(width, MAX_SHEET)
    placed, x, y, shelf = {}, PADDING, PADDING, 0
    for name, w, h in sorted(sizes, key=lambda s: (-s[2], -s[1], s[0])):
        if x + w + PADDING > width:
            x, y, shelf = PADDING, y + shelf + PADDING, 0
        placed[name] = (x, y)
        x += w + PADDING
        shelf = max(shelf, h)
    height = y + shelf + PADDING
    if height > MAX_SHEET or widest > MAX_SHEET:
        raise SystemExit(f"assetgen: atlas does not fit in {MAX_SHEET}x{MAX_SHEET} ({width}x{height})")
    return (width, height), placed


def paste_extruded(sheet, img, at):
    """Pastes a frame and repeats its outermost pixels one pixel into the gutter around it. A
    sprite drawn with linear filtering samples half a texel beyond its frame's edge; with the
    edge repeated there it reads its own colour instead of the see-through gutter, so a frame
    stretched wide (the speech box's middle, a nine-slice's edge) stays opaque to its ends."""
    x, y = at
    w, h = img.size
    sheet.paste(img, (x, y))
    sheet.paste(img.crop((0, 0, 1, h)), (x - 1, y))
    sheet.paste(img.crop((w - 1, 0, w, h)), (x + w, y))
    sheet.paste(img.crop((0, 0, w, 1)), (x, y - 1))
    sheet.paste(img.crop((0, h - 1, w, h)), (x, y + h))
    for cx, cy in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        sheet.putpixel((x - 1 + (cx > 0) * (w + 1), y - 1 + (cy > 0) * (h + 1)), img.getpixel((cx, cy)))


def plist_frames(atlas, sheet_size, frames):
    """The atlas property list: frame rectangles in sheet pixels, never rotated nor trimmed."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>", "    <key>frames</key>", "    <dict>"]
    for name in sorted(frames):
        (x, y), (w, h) = frames[name]
        lines += [f"        <key>{name}</key>", "        <dict>",
                  "            <key>frame</key>", f"            <string>{{{{{x},{y}}},{{{w},{h}}}}}</string>",
                  "            <key>offset</key>", "            <string>{0,0}</string>",
                  "            <key>rotated</key>", "            <false/>",
                  "            <key>sourceSize</key>", f"            <string>{{{w},{h}}}</string>",
                  "        </dict>"]
    lines += ["    </dict>", "    <key>metadata</key>", "    <dict>",
              "        <key>textureFileName</key>", f"        <string>{atlas}.png</string>",
              "        <key>size</key>", f"        <string>{{{sheet_size[0]},{sheet_size[1]}}}</string>",
              "    </dict>", "</dict>", "</plist>", ""]
    return "\n".join(lines)


def save_png(img, path):
    img.save(path, "PNG", optimize=False, compress_level=6)


def write_atlases(out, rendered):
    by_atlas = {}
    for entry in M.FRAMES:
        by_atlas.setdefault(entry["atlas"], []).append(entry["name"])
    for atlas in M.ATLASES:
        names = by_atlas.get(atlas, [])
        if not names:
            raise SystemExit(f"assetgen: atlas '{atlas}' has no frames")
        for res in RESOLUTIONS:
            sizes = [(n, *rendered[n][res].size) for n in names]
            sheet_size, placed = pack(sizes)
            sheet = Image.new("RGBA", sheet_size, (0, 0, 0, 0))
            frames = {}
            for n in names:
                img = rendered[n][res]
                paste_extruded(sheet, img, placed[n])
                frames[n] = (placed[n], img.size)
            save_png(sheet, os.path.join(out, res, f"{atlas}.png"))
            with open(os.path.join(out, res, f"{atlas}.plist"), "w", encoding="utf-8") as f:
                f.write(plist_frames(atlas, sheet_size, frames))


def write_files(out, rendered_files):
    for entry in M.FILES:
        for res in RESOLUTIONS:
            img = rendered_files[entry["name"]][res]
            path = os.path.join(out, res, entry["name"])
            if entry["name"].endswith(".jpg"):
                img.convert("RGB").save(path, "JPEG", quality=88, optimize=False)
            else:
                save_png(img, path)


def check_unique():
    seen = set()
    for entry in M.FRAMES:
        if entry["name"] in seen:
            raise SystemExit(f"assetgen: frame '{entry['name']}' is listed twice")
        seen.add(entry["name"])


def picture_words():
    """The words of every picture that needs some (manifest.words), for the game to set as labels:
    each box as fractions of the picture from its bottom left, as the game's nodes measure."""
    pictures = {}
    for entry in M.FRAMES + M.FILES:
        placed = []
        for w in entry["words"]:
            left, top, right, bottom = w["box"]
            if not (0 <= left < right <= 1 and 0 <= top < bottom <= 1) or not w["key"]:
                raise SystemExit(f"assetgen: {entry['name']}: bad words {w}")
            placed.append({"key": w["key"], "x": round(left, 4), "y": round(1 - bottom, 4),
                           "width": round(right - left, 4), "height": round(bottom - top, 4),
                           "fill": list(w["fill"]), "outline": list(w["outline"])})
        if placed:
            pictures[entry["name"]] = placed
    return {"format": "zolvara-picture-words", "version": 1, "pictures": pictures}


def copy_hand_written(resources, out):
    for name in M.DATA_FILES:
        src = os.path.join(resources, name)
        if not os.path.isfile(src):
            raise SystemExit(f"assetgen: hand-written resource '{src}' is missing")
        shutil.copyfile(src, os.path.join(out, name))


def copy_fonts(out):
    os.makedirs(os.path.join(out, "fonts"), exist_ok=True)
    for name, src in M.FONTS.items():
        if not os.path.isfile(src):
            raise SystemExit(f"assetgen: font '{src}' is missing (see scripts/setup)")
        shutil.copyfile(src, os.path.join(out, "fonts", name))


def write_json(out, files):
    """Widget and armature files sit at the resource root, where the game's names find them."""
    for name, doc in files.items():
        if name in M.DATA_FILES:
            raise SystemExit(f"assetgen: {name} would replace a hand-written file")
        with open(os.path.join(out, name), "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=1, sort_keys=False)
            f.write("\n")


def main():
    ap = argparse.ArgumentParser(description="Generates the game's resource tree.")
    ap.add_argument("--resources", required=True, help="folder of the hand-written data and text files")
    ap.add_argument("--out", required=True, help="resource root to create or replace")
    ap.add_argument("--stamp", help="file touched after a successful run")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    args = ap.parse_args()

    started = time.time()
    check_unique()
    out = os.path.abspath(args.out)
    work = out + ".new"
    shutil.rmtree(work, ignore_errors=True)
    for res in RESOLUTIONS:
        os.makedirs(os.path.join(work, res))

    jobs = M.FRAMES + M.FILES
    os.makedirs(os.path.join(work, "sound"))
    with multiprocessing.get_context("fork").Pool(args.jobs) as pool:
        # the long music syntheses start first and run beside the pictures
        sounds = [pool.apply_async(sound.make, (name, os.path.join(work, "sound"))) for name in sound.SOUNDS]
        results = dict(pool.map(render, jobs, chunksize=4))
        sounds = [s.get() for s in sounds]
    frame_names = {e["name"] for e in M.FRAMES}
    write_atlases(work, {n: r for n, r in results.items() if n in frame_names})
    write_files(work, {e["name"]: results[e["name"]] for e in M.FILES})
    widgets, armatures = anim.build()
    write_json(work, widgets)
    write_json(work, armatures)
    write_json(work, {"picture_words.json": picture_words()})
    copy_fonts(work)
    copy_hand_written(args.resources, work)

    old = out + ".old"
    shutil.rmtree(old, ignore_errors=True)
    if os.path.exists(out):
        os.rename(out, old)
    os.rename(work, out)
    shutil.rmtree(old, ignore_errors=True)
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("generated\n")
    print(f"assetgen: {len(M.FRAMES)} frames in {len(M.ATLASES)} atlases, {len(M.FILES)} pictures, "
          f"{len(widgets)} widget files, {len(armatures)} armatures, {len(sounds)} sounds "
          f"in {time.time() - started:.1f} s")


if __name__ == "__main__":
    main()
