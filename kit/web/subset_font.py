#!/usr/bin/env python3
"""Cuts the brush font down to the characters the game's texts use.

    subset_font.py PYFTSUBSET FONT OUT SOURCE...

Keeps printable ASCII and every other character that appears in the given
source files (the scenes' and the game's texts, and the translations), with
the font's layout features (its proportional metrics among them) and
without hinting, which the web backend's rasteriser does not use.
"""
import subprocess
import sys
import tempfile
import unicodedata


def characters(paths):
    found = {chr(c) for c in range(0x20, 0x7F)}
    for path in paths:
        with open(path, encoding="utf-8") as source:
            # Every character but controls: U+3000, the full-width space, too.
            found.update(c for c in source.read()
                         if ord(c) > 0x7F and unicodedata.category(c)[0] != "C")
    return "".join(sorted(found))


def main():
    if len(sys.argv) < 5:
        sys.exit("usage: subset_font.py PYFTSUBSET FONT OUT SOURCE...")
    pyftsubset, font, out, sources = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt") as text:
        text.write(characters(sources))
        text.flush()
        subprocess.run([pyftsubset, font, "--text-file=" + text.name, "--output-file=" + out,
                        "--layout-features=*", "--no-hinting", "--name-IDs=*",
                        "--notdef-outline"], check=True)


if __name__ == "__main__":
    main()
