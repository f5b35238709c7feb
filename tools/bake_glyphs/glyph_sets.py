#!/usr/bin/env python3
"""Lists the glyphs the game's texts draw, size by size, for bake_glyphs.

    glyph_sets.py SOURCE_ROOT > LIST

Writes one line per size: the size, a space, its characters. Most texts are
drawn at 20 pixels (the clock, the money, the endings) or 28 (the opening
story): every character of the scenes' and the round's sources, of the
program's own texts and of every translation, with printable ASCII, is
baked at both. The two texts drawn larger are baked at their own size with
their translations only: the warning at 40, the end of the round at 150.
"""
import glob
import os
import re
import sys
import unicodedata

COMMON_SIZES = (20, 28)
# The texts drawn at other sizes, as game/draw.cpp draws them.
LARGE_TEXTS = {40: "GARIBOタイム", 150: "そこまで!"}


def drawable(text):
    # Every character but controls; U+3000, the full-width space, too.
    return {c for c in text if unicodedata.category(c)[0] != "C"}


def po_entries(path):
    """(msgid, msgstr) of every entry of a .po file."""
    entries = []
    msgid = msgstr = None
    current = None
    with open(path, encoding="utf-8") as po:
        for line in po:
            line = line.strip()
            if line.startswith("#"):
                continue
            match = re.match(r'^(msgid|msgstr) "(.*)"$', line)
            if match:
                if match.group(1) == "msgid":
                    if msgid is not None:
                        entries.append((msgid, msgstr or ""))
                    msgid, msgstr, current = match.group(2), None, "msgid"
                else:
                    msgstr, current = match.group(2), "msgstr"
            elif line.startswith('"') and current is not None:
                if current == "msgid":
                    msgid += line[1:-1]
                else:
                    msgstr += line[1:-1]
    if msgid is not None:
        entries.append((msgid, msgstr or ""))
    return [(i.encode().decode("unicode_escape").encode("latin-1").decode("utf-8"),
             s.encode().decode("unicode_escape").encode("latin-1").decode("utf-8"))
            for i, s in entries]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: glyph_sets.py SOURCE_ROOT")
    root = sys.argv[1]
    common = {chr(c) for c in range(0x20, 0x7F)}
    sources = sorted(glob.glob(os.path.join(root, "story", "*.cpp")) +
                     glob.glob(os.path.join(root, "game", "*.cpp")) +
                     [os.path.join(root, "app", "program.cpp")])
    for path in sources:
        with open(path, encoding="utf-8") as source:
            common |= drawable(source.read())
    translations = []
    for path in sorted(glob.glob(os.path.join(root, "po", "*.po"))):
        translations += po_entries(path)
    for msgid, msgstr in translations:
        if "使い方" not in msgid:  # the help is printed, never drawn
            common |= drawable(msgstr)
    for size in COMMON_SIZES:
        print(size, "".join(sorted(common)))
    for size, text in sorted(LARGE_TEXTS.items()):
        characters = drawable(text)
        for msgid, msgstr in translations:
            if msgid == text:
                characters |= drawable(msgstr)
        print(size, "".join(sorted(characters)))


if __name__ == "__main__":
    main()
