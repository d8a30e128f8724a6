#!/usr/bin/python3
"""Prints the table of characters that a copy's file name leaves out (files/InvisibleCharacters.cpp),
from this Python's Unicode data, with the version it is.

Run by hand from anywhere, with a Python whose Unicode is no older than the table's (3.13 has 15.1):
  python3.13 scripts/invisible-characters.py
Left out: the format characters (Cf) but the joiners U+200C and U+200D, the other default-ignorable
code points, and the line and paragraph separators; the variation selectors stay.
Needs only Python's standard library.
"""

import sys
import unicodedata

KEPT_JOINERS = {0x200C, 0x200D}

# Other_Default_Ignorable_Code_Point from Unicode 15.1's PropList.txt, which unicodedata does not
# carry. The reserved ones among them are left out too: once assigned, they draw nothing.
OTHER_DEFAULT_IGNORABLE = [
    (0x034F, 0x034F), (0x115F, 0x1160), (0x17B4, 0x17B5), (0x2065, 0x2065), (0x3164, 0x3164),
    (0xFFA0, 0xFFA0), (0xFFF0, 0xFFF8), (0xE0000, 0xE0000), (0xE0002, 0xE001F), (0xE0080, 0xE00FF),
    (0xE01F0, 0xE0FFF),
]

VARIATION_SELECTORS = [(0x180B, 0x180D), (0x180F, 0x180F), (0xFE00, 0xFE0F), (0xE0100, 0xE01EF)]

SEPARATORS = {0x2028, 0x2029}


def left_out():
    points = {c for c in range(sys.maxunicode + 1) if unicodedata.category(chr(c)) == "Cf"} - KEPT_JOINERS
    for first, last in OTHER_DEFAULT_IGNORABLE:
        points.update(range(first, last + 1))
    points |= SEPARATORS
    for first, last in VARIATION_SELECTORS:
        points.difference_update(range(first, last + 1))
    return sorted(points)


def ranges(points):
    runs = []
    for c in points:
        if runs and runs[-1][1] == c - 1:
            runs[-1][1] = c
        else:
            runs.append([c, c])
    return runs


def main():
    runs = ranges(left_out())
    print(f"// Unicode {unicodedata.unidata_version}, {len(runs)} ranges")
    cells = [f"{{0x{first:04X}, 0x{last:04X}}}," for first, last in runs]
    line = " "
    for cell in cells:
        if len(line) + 1 + len(cell) > 110:
            print(line)
            line = " "
        line += " " + cell
    print(line)


if __name__ == "__main__":
    main()
