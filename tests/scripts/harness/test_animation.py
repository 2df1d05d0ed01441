"""The animated PNG writer on small pictures made here: an APNG read back chunk by chunk,
its frames put together as a viewer does, must give the pictures again, and each later
frame must hold only what changed."""

import struct
import unittest
import zlib

from harness import animation

BLUE, RED, WHITE = (0, 0, 50), (255, 0, 0), (255, 255, 255)


class Picture:
    """A blue picture with the given (x, y, colour) spots, read as a screenshot is."""

    def __init__(self, width, height, spots=()):
        self.width, self.height = width, height
        self.rows = [[BLUE] * width for _ in range(height)]
        for x, y, colour in spots:
            self.rows[y][x] = colour

    def row(self, y):
        return self.rows[y]


def chunks(png):
    """[(kind, payload)] of a PNG file, checking its signature and every CRC."""
    assert png.startswith(b"\x89PNG\r\n\x1a\n")
    found, at = [], 8
    while at < len(png):
        (length,) = struct.unpack(">I", png[at : at + 4])
        body = png[at + 4 : at + 8 + length]
        assert (
            zlib.crc32(body) == struct.unpack(">I", png[at + 8 + length : at + 12 + length])[0]
        )
        found.append((body[:4], body[4:]))
        at += 12 + length
    return found


def play(png):
    """The pictures a viewer shows, with their delays in ms and the frame rectangles;
    checks that the sequence numbers count up from 0 across fcTL and fdAT."""
    found = chunks(png)
    width, height = struct.unpack(">II", found[0][1][:8])
    canvas = [[None] * width for _ in range(height)]
    shown, sequence, box = [], 0, None

    def paint(data):
        x, y, w, h = box
        raw = zlib.decompress(data)
        for row in range(h):
            line = raw[row * (3 * w + 1) : (row + 1) * (3 * w + 1)]
            assert line[0] == 0
            canvas[y + row][x : x + w] = [tuple(line[1 + 3 * i : 4 + 3 * i]) for i in range(w)]
        shown.append(([list(r) for r in canvas], delay, box))

    for kind, payload in found:
        if kind == b"fcTL":
            number, w, h, x, y, delay, den, dispose, blend = struct.unpack(
                ">IIIIIHHBB", payload
            )
            assert (number, den, dispose, blend) == (sequence, 1000, 0, 0)
            box, sequence = (x, y, w, h), sequence + 1
        elif kind == b"IDAT":
            paint(payload)
        elif kind == b"fdAT":
            assert struct.unpack(">I", payload[:4])[0] == sequence
            sequence += 1
            paint(payload[4:])
    return found, shown


class AnimationTest(unittest.TestCase):
    def test_frames_play_back_as_given(self):
        spots = [(2, 1, RED), (4, 2, WHITE)]
        pictures = [
            Picture(6, 4),
            Picture(6, 4, spots),
            Picture(6, 4, spots),
            Picture(6, 4, [(5, 3, RED)]),
        ]
        found, shown = play(animation.apng_bytes(pictures, [100, 80, 120, 90]))
        kinds = [kind for kind, _ in found]
        self.assertEqual([b"IHDR", b"acTL", b"fcTL", b"IDAT"], kinds[:4])
        self.assertEqual(b"IEND", kinds[-1])
        self.assertEqual((4, 0), struct.unpack(">II", found[1][1]))
        self.assertEqual([p.rows for p in pictures], [rows for rows, _, _ in shown])
        self.assertEqual([100, 80, 120, 90], [delay for _, delay, _ in shown])
        # The first frame is whole; then the box around the change, one unchanged pixel,
        # and the box around both the removed spots and the new one.
        self.assertEqual(
            [(0, 0, 6, 4), (2, 1, 3, 2), (0, 0, 1, 1), (2, 1, 4, 3)],
            [box for _, _, box in shown],
        )

    def test_refuses_pictures_that_do_not_fit(self):
        for what, pictures, delays in (
            ("no pictures", [], []),
            ("a delay missing", [Picture(2, 2)], []),
            ("two sizes", [Picture(2, 2), Picture(3, 2)], [10, 10]),
        ):
            with self.subTest(what), self.assertRaises(ValueError):
                animation.apng_bytes(pictures, delays)
