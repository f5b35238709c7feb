#!/usr/bin/env python3
"""Packs the game's File/ folder and the other files the page needs into a
few files beside the page, grouped by when the page needs them.

    pack_files.py SOURCE_ROOT OUT_DIR [NAME=PATH]...

The page fetches its index, OUT_DIR/files.json, then the packs it needs
before the first picture, and puts every file into its file system under
the same path: File/ as it is, and each PATH given as NAME (the glyphs, the
font and the translations).

    files.pack        what the title needs: its pictures and the
                      translations
    files-LANG.pack   the glyphs of one language (font/glyphs-LANG.pack),
                      fetched first after the first picture, which has no
                      text: only the player's language is fetched, and the
                      first text drawn before it has come waits for it
    scenes.pack       the other scenes' pictures and the sound effects,
                      fetched next (the game
                      waits, with the progress bar, for a picture it draws
                      before its pack has come)
    music-TRACK.pack  one piece of music each (File/Sound/BGM/TRACK.mp3),
                      fetched after the first picture in the order a player
                      hears them: the title's first (a browser plays no
                      sound before the player's first key press, so the
                      title loses nothing), then the round's and the
                      endings'; each can be played once it has come
    font.pack         the brush font (font/brush.ttf), last: it only draws
                      characters the baked glyphs lack, so the page fetches
                      it first only for a language without baked glyphs

    {"packs": [{"name": "files.pack", "size": N, "sha256": HEX}, ...
               {"name": "files-ja.pack", ..., "lang": "ja", "later": true},
               {"name": "scenes.pack", ..., "later": true},
               {"name": "music-RezededeTitle.pack", ..., "later": true}, ...
               {"name": "font.pack", ..., "later": true, "font": true}],
     "files": [[path, pack, offset, size], ...]}

`pack` is the pack's place in "packs". The page checks each pack's size and
SHA-256: a damaged pack is named, not played.
"""
import hashlib
import json
import os
import re
import sys

# The music, in the order a player meets it.
LATER_MUSIC = ["File/Sound/BGM/RezededeTitle.mp3", "File/Sound/BGM/RezededeTheme.mp3",
               "File/Sound/BGM/RezededeEnding.mp3", "File/Sound/BGM/RezededeBAD.mp3"]
# The pictures the title draws; any other file of File/ comes later.
TITLE = ["File/Graph/rogo.png", "File/Graph/chara_back.png"]
GLYPHS = re.compile(r"^font/glyphs-([A-Za-z_]+)\.pack$")
FONT = "font/brush.ttf"


def pack_of(name):
    """The pack `name` goes into, with that pack's own fields."""
    glyphs = GLYPHS.match(name)
    if glyphs:
        return f"files-{glyphs.group(1)}.pack", {"lang": glyphs.group(1), "later": True}
    if name.startswith("File/Sound/BGM/"):
        return f"music-{os.path.splitext(os.path.basename(name))[0]}.pack", {"later": True}
    if name == FONT:
        return "font.pack", {"later": True, "font": True}
    if name.startswith("File/") and name not in TITLE:
        return "scenes.pack", {"later": True}
    return "files.pack", {}


def later_order(source):
    """The title's files first, then the glyphs, the other scenes', the
    music in its order, and the font last: the order the page fetches them
    in."""
    name = source[0]
    if GLYPHS.match(name):
        return (1, 0)
    if name in LATER_MUSIC:
        return (2, LATER_MUSIC.index(name))
    if name == FONT:
        return (3, 0)
    return (1, 1) if pack_of(name)[1].get("later") else (0, 0)


def main():
    if len(sys.argv) < 3 or any("=" not in extra for extra in sys.argv[3:]):
        sys.exit("usage: pack_files.py SOURCE_ROOT OUT_DIR [NAME=PATH]...")
    root, out = sys.argv[1], sys.argv[2]
    sources = []
    for folder, _, names in os.walk(os.path.join(root, "File")):
        for name in names:
            path = os.path.join(folder, name)
            sources.append((os.path.relpath(path, root).replace(os.sep, "/"), path))
    sources.sort()
    sources += [tuple(extra.split("=", 1)) for extra in sys.argv[3:]]
    sources.sort(key=later_order)  # stable: each group keeps its order
    packs = {}
    listing = []
    for name, path in sources:
        pack_name, fields = pack_of(name)
        if pack_name not in packs:
            packs[pack_name] = {"name": pack_name, "data": bytearray(), **fields}
        pack = packs[pack_name]
        with open(path, "rb") as source:
            data = source.read()
        listing.append([name, list(packs).index(pack_name), len(pack["data"]), len(data)])
        pack["data"] += data
    described = []
    for pack in packs.values():
        data = pack.pop("data")
        with open(os.path.join(out, pack["name"]), "wb") as written:
            written.write(data)
        described.append({**pack, "size": len(data), "sha256": hashlib.sha256(data).hexdigest()})
    with open(os.path.join(out, "files.json"), "w", encoding="utf-8") as index:
        json.dump({"packs": described, "files": listing}, index, ensure_ascii=False, indent=0)
        index.write("\n")


if __name__ == "__main__":
    main()
