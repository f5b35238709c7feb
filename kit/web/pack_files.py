#!/usr/bin/env python3
"""Copies the game's File/ folder beside the page and lists it for the page.

    pack_files.py SOURCE_ROOT OUT_DIR

Writes OUT_DIR/File/... and OUT_DIR/files.json, the paths the page fetches
into its file system before the game starts.
"""
import json
import os
import shutil
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: pack_files.py SOURCE_ROOT OUT_DIR")
    root, out = sys.argv[1], sys.argv[2]
    paths = []
    for folder, _, names in os.walk(os.path.join(root, "File")):
        for name in names:
            paths.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    paths.sort()
    shutil.rmtree(os.path.join(out, "File"), ignore_errors=True)
    for path in paths:
        target = os.path.join(out, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(root, path), target)
    with open(os.path.join(out, "files.json"), "w", encoding="utf-8") as listing:
        json.dump(paths, listing, ensure_ascii=False, indent=0)
        listing.write("\n")


if __name__ == "__main__":
    main()
