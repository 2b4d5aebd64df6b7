#!/usr/bin/python3
# Every item of the item table is called after what its picture shows: the last word of its name
# is a word for the kind of thing the generator draws for its "Pic" (a bow is a bow, a boot is
# boots), so the shop, the inventory and the rewards never show one thing under another's name.
import argparse
import os
import sys
import xml.etree.ElementTree as ET

WORDS = {
    "sword": {"Sword", "Blade"},
    "shield": {"Shield"},
    "amulet": {"Amulet", "Charm"},
    "ring": {"Ring", "Band"},
    "potion": {"Potion", "Flask"},
    "boots": {"Boots"},
    "staff": {"Staff"},
    "helmet": {"Helmet", "Helm"},
    "scroll": {"Scroll"},
    "gem": {"Gem"},
    "bow": {"Bow"},
    "orb": {"Orb"},
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--generator", required=True, help="the asset generator's folder")
    ap.add_argument("--items", required=True, help="the item table, item.xml")
    args = ap.parse_args()
    sys.path.insert(0, args.generator)
    sys.dont_write_bytecode = True
    from looks import ITEM_KINDS, item_kind

    missing = set(ITEM_KINDS) - set(WORDS)
    if missing:
        print(f"no names known for the picture kinds {sorted(missing)}")
        return 1
    problems, items = [], ET.parse(args.items).getroot().findall("Item")
    for it in items:
        name, pic = it.findtext("Name", ""), int(it.findtext("Pic", "0"))
        kind, words = item_kind(pic), name.split()
        if words and words[-1] in WORDS[kind]:
            continue
        problems.append(f'item {it.findtext("ID")} "{name}" shows picture {pic}, a {kind}')
    for p in problems:
        print(p)
    print(f"{len(items)} items checked, {len(problems)} named after something their picture is not")
    return 1 if problems or not items else 0


if __name__ == "__main__":
    sys.exit(main())
