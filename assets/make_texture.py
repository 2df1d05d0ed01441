#!/usr/bin/env python3
"""Writes texture.bmp, the demo's texture: an image of our own whose orientation shows.

A yellow border frames a checkerboard of orange and teal; the image's top-left corner
(texture coordinates 0, 0) carries a red marker square and the middle a white letter F,
so a mirrored, flipped or turned texture, or a missing one, is plain in a screenshot.
The end-to-end tests read the picture from here (colour_at and the colour names).

The file is a 24-bit uncompressed bottom-up BMP with the 40-byte BITMAPINFOHEADER,
which every image reader takes. Run it again after changing the picture:
    python3 assets/make_texture.py [OUTPUT]   (default: texture.bmp beside this script)
"""

import os
import struct
import sys

SIZE = 128
BORDER = 8
CELL = 16
MARKER = 24

YELLOW = (255, 210, 0)
ORANGE = (240, 120, 0)
TEAL = (0, 140, 160)
RED = (220, 0, 0)
WHITE = (255, 255, 255)

# The letter F as rectangles (left, top, right, bottom), right and bottom exclusive.
LETTER_F = (
    (30, 28, 44, 100),  # stem
    (30, 28, 86, 42),  # top bar
    (30, 58, 58, 70),  # middle bar, short of the centre so that it shows the checkerboard
)


def colour_at(x, y):
    """Colour of the pixel in column x, row y, with row 0 at the top of the image."""
    if x < MARKER and y < MARKER:
        return RED
    if min(x, y, SIZE - 1 - x, SIZE - 1 - y) < BORDER:
        return YELLOW
    if any(left <= x < right and top <= y < bottom for left, top, right, bottom in LETTER_F):
        return WHITE
    # Shifted by half a cell so that the image's centre, which the screen's centre
    # always shows, lies inside an orange cell rather than on a corner of four.
    column, row = (x + CELL // 2) // CELL, (y + CELL // 2) // CELL
    return ORANGE if (column + row) % 2 == 0 else TEAL


# What the middle of the square shows: the texels on both sides of the image's centre.
CENTRE = colour_at(SIZE // 2, SIZE // 2)
assert colour_at(SIZE // 2 - 1, SIZE // 2 - 1) == CENTRE


def bmp_bytes():
    row_size = (SIZE * 3 + 3) & ~3
    pixel_bytes = row_size * SIZE
    file_header = struct.pack("<2sIHHI", b"BM", 14 + 40 + pixel_bytes, 0, 0, 14 + 40)
    # Positive height: rows are stored bottom-up. 2835 pixels per metre is 72 dpi.
    info_header = struct.pack(
        "<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, pixel_bytes, 2835, 2835, 0, 0
    )
    rows = []
    for y in reversed(range(SIZE)):
        row = bytearray()
        for x in range(SIZE):
            r, g, b = colour_at(x, y)
            row += bytes((b, g, r))
        row += bytes(row_size - len(row))
        rows.append(bytes(row))
    return file_header + info_header + b"".join(rows)


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "texture.bmp")
    out = sys.argv[1] if len(sys.argv) > 1 else default
    with open(out, "wb") as f:
        f.write(bmp_bytes())


if __name__ == "__main__":
    main()
