#!/usr/bin/env python3
"""Writes two tiny test fonts with fontTools, each in its own folder:

  OUT/palt/palt.ttf  "Doromoka Palt Test": proportional metrics ('palt')
  OUT/ink/ink.ttf    "Doromoka Ink Test":  the same glyphs, no such metrics

Every glyph is a plain box of ink on a full em (1000 units) advance, so a
test can tell exactly where each one should stand:

  U+3042 あ  ink 300..700   palt: moved -250, advance -500
  U+30AB カ  ink 200..600   palt: moved -150, advance -500
  U+3001 、  ink 100..300   palt: moved  -50, advance -700
  U+4E00 一  ink 100..900   (a kanji: no palt)
  U+3000     no ink         (the ideographic space: no palt)
"""
import os
import sys

from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

INK = {
    "uni3042": (0x3042, 300, 700),
    "uni30AB": (0x30AB, 200, 600),
    "uni3001": (0x3001, 100, 300),
    "uni4E00": (0x4E00, 100, 900),
}

PALT = """
languagesystem DFLT dflt;
languagesystem kana dflt;
languagesystem hani dflt;
feature palt {
    pos uni3042 <-250 0 -500 0>;
    pos uni30AB <-150 0 -500 0>;
    pos uni3001 <-50 0 -700 0>;
} palt;
"""


def box(left, right):
    pen = TTGlyphPen(None)
    pen.moveTo((left, 0))
    pen.lineTo((left, 700))
    pen.lineTo((right, 700))
    pen.lineTo((right, 0))
    pen.closePath()
    return pen.glyph()


def empty():
    return TTGlyphPen(None).glyph()


def build(path, family, with_palt):
    order = [".notdef", "uni3000"] + list(INK)
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(order)
    cmap = {0x3000: "uni3000"}
    glyphs = {".notdef": empty(), "uni3000": empty()}
    metrics = {".notdef": (1000, 0), "uni3000": (1000, 0)}
    for name, (code, left, right) in INK.items():
        cmap[code] = name
        glyphs[name] = box(left, right)
        metrics[name] = (1000, left)
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=880, descent=-120)
    builder.setupNameTable({"familyName": family, "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=880, sTypoDescender=-120, usWinAscent=880, usWinDescent=120)
    builder.setupPost()
    if with_palt:
        addOpenTypeFeaturesFromString(builder.font, PALT)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    builder.save(path)


def main():
    out = sys.argv[1]
    build(os.path.join(out, "palt", "palt.ttf"), "Doromoka Palt Test", True)
    build(os.path.join(out, "ink", "ink.ttf"), "Doromoka Ink Test", False)


if __name__ == "__main__":
    main()
