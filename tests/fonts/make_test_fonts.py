#!/usr/bin/python3
"""The fonts of the title tests, the same on every machine and on both systems.

Writes into OUT:
  JOKERMAN.TTF   DejaVu Sans cut down to the Western European letters of Windows-1252 and named
                 "Jokerman": the display font, with kerning and ligatures kept, so the clock must
                 fall back for every other script and must not kern what it draws from this one
  fonts/         the installed fonts: DejaVu Sans (Latin, Greek, Cyrillic, Arabic, Hebrew,
                 black-and-white emoticons), WenQuanYi Micro Hei (CJK), Lohit Devanagari,
                 Noto Color Emoji (colour bitmaps, no outlines) and Symbola (outline emoji)
  fonts.conf     a fontconfig configuration that knows fonts/ and nothing else

Usage: make_test_fonts.py OUT
"""
import os
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SOURCES = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf",
    "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
    "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
]

# Windows-1252: ASCII, Latin-1 and the few letters and signs of its 0x80-0x9F row.
WESTERN = (list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) +
           [0x152, 0x153, 0x160, 0x161, 0x178, 0x17D, 0x17E, 0x192, 0x2C6, 0x2DC, 0x2013, 0x2014,
            0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2020, 0x2021, 0x2022, 0x2026, 0x2030,
            0x2039, 0x203A, 0x20AC, 0x2122])


def make_display_font(path):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False
    font = TTFont(SOURCES[0])
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=WESTERN)
    subsetter.subset(font)
    names = {1: "Jokerman", 2: "Regular", 3: "Jokerman Regular", 4: "Jokerman", 6: "Jokerman"}
    table = font["name"]
    for record in list(table.names):
        if record.nameID in (16, 17):
            table.removeNames(nameID=record.nameID)
    for record in table.names:
        if record.nameID in names:
            record.string = names[record.nameID]
    font.save(path)


def main():
    out = sys.argv[1]
    os.makedirs(os.path.join(out, "fonts"), exist_ok=True)
    make_display_font(os.path.join(out, "JOKERMAN.TTF"))
    for source in SOURCES:
        shutil.copyfile(source, os.path.join(out, "fonts", os.path.basename(source)))
    with open(os.path.join(out, "fonts.conf"), "w") as conf:
        conf.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                   f'  <dir>{os.path.abspath(out)}/fonts</dir>\n'
                   f'  <cachedir>{os.path.abspath(out)}/cache</cachedir>\n</fontconfig>\n')


if __name__ == "__main__":
    main()
