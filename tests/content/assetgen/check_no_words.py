#!/usr/bin/python3
# No picture carries a word of any language: every text the asset generator draws into a picture
# is numbers and signs, or a maker's name in its own logo. Words belong to the text tables; a
# picture that needs some lists them in the manifest, and the game sets them as labels in the
# player's language. Draws every frame and picture of the manifest with the generator's own looks,
# recording what they write.
import argparse
import multiprocessing
import sys

# The makers' and the game's names, drawn as part of their logos.
LOGO_TEXTS = {"ZOL VARA", "Ovantis", "games", "Quorvel", "studio"}


def drawn_texts(entry):
    import draw
    from looks import LOOKS
    texts = []
    original = draw.draw_text

    def recording(img, txt, *args, **kwargs):
        texts.append(txt)
        return original(img, txt, *args, **kwargs)

    draw.draw_text = recording
    try:
        LOOKS[entry["look"]](entry["w"], entry["h"], **entry["args"])
    finally:
        draw.draw_text = original
    return entry["name"], texts


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--generator", required=True, help="the asset generator's folder")
    args = ap.parse_args()
    sys.path.insert(0, args.generator)
    sys.dont_write_bytecode = True
    import manifest as M

    with multiprocessing.get_context("fork").Pool() as pool:
        drawn = pool.map(drawn_texts, M.FRAMES + M.FILES, chunksize=4)
    problems = [f"{name} draws the words \"{text}\""
                for name, texts in drawn for text in texts
                if text not in LOGO_TEXTS and any(ch.isalpha() for ch in text)]
    for entry in M.FRAMES + M.FILES:
        for w in entry["words"]:
            if not w["key"]:
                problems.append(f"{entry['name']} lists words without a text key")
    for p in problems:
        print(p)
    if not drawn:
        print("the manifest lists no pictures")
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
