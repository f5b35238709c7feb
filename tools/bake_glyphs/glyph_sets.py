#!/usr/bin/env python3
"""Lists the glyphs the game's texts draw, size by size, for bake_glyphs.

    glyph_sets.py SOURCE_ROOT LANG > LIST

For the game in LANG (ja, its own language, or a language of po/), writes
the face the game asks for ("face NAME"), then one line per size: the size,
a space, its characters. Most texts are drawn at 20 pixels (the clock, the
money, the endings) or 28 (the opening story): every character of the
texts, with printable ASCII, is baked at both. The two texts drawn larger
are baked at their own size alone: the warning at 40, the end of the round
at 150.
"""
import glob
import os
import re
import sys
import unicodedata

# The face the game asks for (program/program.cpp); a translation names its own.
GAME_FACE = "HGP行書体"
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
    if len(sys.argv) != 3:
        sys.exit("usage: glyph_sets.py SOURCE_ROOT LANG")
    root, language = sys.argv[1], sys.argv[2]
    common = {chr(c) for c in range(0x20, 0x7F)}
    face = GAME_FACE
    if language == "ja":
        # The game's own language: the texts of its sources.
        sources = sorted(glob.glob(os.path.join(root, "story", "*.cpp")) +
                         glob.glob(os.path.join(root, "game", "*.cpp")) +
                         [os.path.join(root, "program", "program.cpp")])
        for path in sources:
            with open(path, encoding="utf-8") as source:
                common |= drawable(source.read())
        translations = {}
    else:
        path = os.path.join(root, "po", language + ".po")
        if not os.path.exists(path):
            sys.exit(f"glyph_sets.py: no translation {path}")
        translations = dict(po_entries(path))
        face = translations.get(GAME_FACE) or GAME_FACE
        for msgid, msgstr in translations.items():
            if msgid and "使い方" not in msgid:  # the help is printed, never drawn
                # An untranslated text shows in Japanese.
                common |= drawable(msgstr or msgid)
    print("face", face)
    for size in COMMON_SIZES:
        print(size, "".join(sorted(common)))
    for size, text in sorted(LARGE_TEXTS.items()):
        print(size, "".join(sorted(drawable(translations.get(text) or text))))


if __name__ == "__main__":
    main()
