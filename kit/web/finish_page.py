#!/usr/bin/env python3
"""Finishes the page's folder once everything is in it.

    finish_page.py OUT_DIR SW_TEMPLATE FILE...

Writes OUT_DIR/sw.js from SW_TEMPLATE with the build's version (a digest of
every FILE, paths relative to OUT_DIR) and the files it keeps for offline
play with the SHA-256 of each (so that it takes a file the browser already
has, or the last build's, instead of downloading it again), and beside each file worth compressing its gzip (FILE.gz) and,
where Python has brotli, brotli (FILE.br) form, so that any static server can
send them compressed. The compressed files carry no time stamp: the same
build gives the same bytes.
"""
import gzip
import hashlib
import json
import os
import sys

try:
    import brotli
except ImportError:  # Debian's python3-brotli; without it, gzip alone
    brotli = None

# Already compressed: the pictures, and the icons.
STORED = (".png",)


def write_if_changed(path, data):
    try:
        with open(path, "rb") as old:
            if old.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path, "wb") as out:
        out.write(data)


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: finish_page.py OUT_DIR SW_TEMPLATE FILE...")
    out, template, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    version = hashlib.sha256()
    kept = []
    for name in files:
        with open(os.path.join(out, name), "rb") as source:
            data = source.read()
        digest = hashlib.sha256(data)
        version.update(name.encode() + b"\0" + digest.digest())
        kept.append([name, digest.hexdigest()])
        if not name.endswith(STORED):
            write_if_changed(os.path.join(out, name + ".gz"), gzip.compress(data, 9, mtime=0))
            if brotli is not None:
                write_if_changed(os.path.join(out, name + ".br"), brotli.compress(data))
    with open(template, encoding="utf-8") as source:
        worker = source.read()
    for old, new in (("const VERSION = 'dev';", f"const VERSION = '{version.hexdigest()[:16]}';"),
                     ("const FILES = [];", f"const FILES = {json.dumps(kept)};")):
        if old not in worker:
            sys.exit(f"{template}: no line {old}")
        worker = worker.replace(old, new)
    write_if_changed(os.path.join(out, "sw.js"), worker.encode())


if __name__ == "__main__":
    main()
