#!/usr/bin/python3
"""Every character the game can show is in the font the browser build packs.

Usage: font-covers-texts.py FONT PO_DIR

The texts are the template's English and every catalogue's translations; the numbers and
signs of the shapes' expressions are added, since they are made at run time.
"""
import ast
import pathlib
import re
import sys

from fontTools.ttLib import TTFont

EXPRESSION_CHARACTERS = "0123456789+-*/=√ "


def strings(po_text):
    """The msgid and msgstr texts of a .po or .pot file, with their escapes read."""
    found = []
    for line in po_text.splitlines():
        match = re.match(r'^(?:msgid|msgid_plural|msgstr(?:\[\d+\])?)?\s*(".*")\s*$', line)
        if match:
            found.append(ast.literal_eval(match.group(1)))
    return found


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    font, po_dir = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    cmap = TTFont(font).getBestCmap()
    files = sorted(po_dir.glob("*.po")) + sorted(po_dir.glob("*.pot"))
    if not files:
        sys.exit(f"no catalogues in {po_dir}")
    missing = {}
    for path in files:
        texts = strings(path.read_text(encoding="utf-8")) + [EXPRESSION_CHARACTERS]
        for text in texts:
            for character in text:
                if character.isprintable() and ord(character) not in cmap:
                    missing.setdefault(character, path.name)
    for character, where in sorted(missing.items()):
        print(f"{font.name} has no U+{ord(character):04X} {character!r}, used in {where}")
    if missing:
        sys.exit(1)
    print(f"{font.name} covers every character of {len(files)} catalogues")


main()
