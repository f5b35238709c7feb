#!/usr/bin/env python3
"""Packs the game's File/ folder and the other files the page needs into one
file beside the page.

    pack_files.py SOURCE_ROOT OUT_DIR [NAME=PATH]...

Writes OUT_DIR/files.pack, the files one after another, and
OUT_DIR/files.json, where each lies in it, with the pack's size and SHA-256
digest (the page checks them: a damaged pack is named, not played):
    {"pack": "files.pack", "size": N, "sha256": HEX, "files": [[path, offset, size], ...]}
The page fetches both and puts every file into its file system, under the
same path, before the game starts: File/ as it is, and each PATH given as
NAME (the glyphs, the font and the translations).
"""
import hashlib
import json
import os
import sys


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
    listing = []
    offset = 0
    digest = hashlib.sha256()
    with open(os.path.join(out, "files.pack"), "wb") as pack:
        for name, path in sources:
            with open(path, "rb") as source:
                data = source.read()
            pack.write(data)
            digest.update(data)
            listing.append([name, offset, len(data)])
            offset += len(data)
    with open(os.path.join(out, "files.json"), "w", encoding="utf-8") as index:
        json.dump({"pack": "files.pack", "size": offset, "sha256": digest.hexdigest(), "files": listing}, index, ensure_ascii=False, indent=0)
        index.write("\n")


if __name__ == "__main__":
    main()
