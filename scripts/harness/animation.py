"""Animated PNG files (APNG) made of screenshots, with nothing beyond Python's standard
library. Each frame after the first holds only the rectangle in which it differs from
the one before, so a turning square on a plain background costs little.

A viewer that knows no APNG shows the first frame, the file's ordinary PNG image.
"""

import struct

from . import screen

# fcTL's dispose and blend operations: leave the frame as it is for the next one, and
# replace the rectangle's pixels outright.
DISPOSE_NONE = 0
BLEND_SOURCE = 0


def changed_box(before, after):
    """(x, y, width, height) of the smallest rectangle outside which the two pictures
    agree, or None when they are the same."""
    rows = [y for y in range(after.height) if before.row(y) != after.row(y)]
    if not rows:
        return None
    left, right = after.width, 0
    for y in rows:
        a, b = before.row(y), after.row(y)
        columns = [x for x in range(after.width) if a[x] != b[x]]
        left, right = min(left, columns[0]), max(right, columns[-1] + 1)
    return left, rows[0], right - left, rows[-1] + 1 - rows[0]


def apng_bytes(pictures, delays_ms, plays=0):
    """An APNG of the pictures (screen.Image or anything with width, height and row(y)),
    all of one size, each shown for its delay in milliseconds; plays is how often the
    animation runs, 0 for ever."""
    if not pictures or len(pictures) != len(delays_ms):
        raise ValueError("%d pictures with %d delays" % (len(pictures), len(delays_ms)))
    first = pictures[0]
    chunks = [
        screen.png_header(first.width, first.height),
        screen.png_chunk(b"acTL", struct.pack(">II", len(pictures), plays)),
    ]
    sequence = 0
    previous = None
    for picture, delay in zip(pictures, delays_ms):
        if (picture.width, picture.height) != (first.width, first.height):
            raise ValueError(
                "a %dx%d picture among %dx%d ones"
                % (picture.width, picture.height, first.width, first.height)
            )
        # An unchanged frame still needs a rectangle: one pixel, the same as before.
        box = (
            (0, 0, first.width, first.height)
            if previous is None
            else (changed_box(previous, picture) or (0, 0, 1, 1))
        )
        x, y, width, height = box
        chunks.append(
            screen.png_chunk(
                b"fcTL",
                struct.pack(
                    ">IIIIIHHBB",
                    sequence,
                    width,
                    height,
                    x,
                    y,
                    delay,
                    1000,
                    DISPOSE_NONE,
                    BLEND_SOURCE,
                ),
            )
        )
        sequence += 1
        data = screen.compressed_pixels(picture, x, y, width, height)
        if previous is None:
            chunks.append(screen.png_chunk(b"IDAT", data))
        else:
            chunks.append(screen.png_chunk(b"fdAT", struct.pack(">I", sequence) + data))
            sequence += 1
        previous = picture
    return screen.PNG_SIGNATURE + b"".join(chunks) + screen.png_chunk(b"IEND", b"")
