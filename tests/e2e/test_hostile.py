"""End-to-end runs of lumwick.exe with a hostile "texture.bmp": files made to make a reader
overflow, overread or allocate without bound, an empty file and a directory. Whatever
sits under the name, the demo starts, draws the square without its texture, logs the
engine's one line naming the file and the reason, and ends with 0 on Escape. Palette
indices beyond the colour table are the exception: Windows shows such a file, with those
pixels black, and so does the demo, without a line.

The BMP reader's own tests try each class of such files; these few show that the demo
as a whole holds, under Wine, with the files where the program looks for its texture.
"""

import math
import os
import shutil
import struct
import time

from harness import picture, screen
from harness.xvfb import Xvfb

from demo_case import PROGRAM_LINES, SETTLE, DemoCase

LOG_PREFIX = 'qD3DTextureManager::LoadFromFile: "texture.bmp": '
# Two screenshots are enough to see an untextured square turn; each is taken when the
# model has the square facing the camera well enough for the probes.
SHOTS = 2
SHOT_SPACING = 0.3
FACING_WELL = 0.7


def bmp(width, height, bits, pixels, palette=b"", offset=None):
    """A BMP file with a 40-byte info header whose fields say what they are given, whether
    or not the file agrees with them."""
    headers = 14 + 40 + len(palette)
    offset = headers if offset is None else offset
    return (
        struct.pack("<2sIHHI", b"BM", headers + len(pixels), 0, 0, offset)
        + struct.pack(
            "<IiiHHIIiiII",
            40,
            width,
            height,
            1,
            bits,
            0,
            len(pixels),
            2835,
            2835,
            len(palette) // 4,
            0,
        )
        + palette
        + pixels
    )


def write_file(path, data):
    with open(path, "wb") as f:
        f.write(data)


def huge_image(path):
    # 8192 x 8192 pixels of 4 bytes, 256 MiB, claimed by a 58-byte file: a reader that
    # sizes its buffer from the header allocates before it finds the pixels missing.
    write_file(path, bmp(8192, 8192, 32, b"\0" * 4))


def height_int32_min(path):
    # A top-down height of -2^31, the one 32-bit value whose magnitude does not fit in 32
    # bits: negating it overflows into a negative or tiny height.
    write_file(path, bmp(1, -(2**31), 24, b"\0" * 4))


def pixel_offset_huge(path):
    # Pixel data said to start 4 GiB in: added to a pointer into the file it wraps or
    # points far outside.
    write_file(path, bmp(1, 1, 24, b"\0" * 4, offset=0xFFFFFFF0))


def palette_index_beyond_palette(path):
    # One white palette entry and pixels of index 200 and 255 alone, in rows padded to 4
    # bytes: a lookup without a bound reads past the colour table.
    write_file(
        path, bmp(2, 2, 8, bytes([200, 255, 0, 0, 255, 200, 0, 0]), palette=b"\xff\xff\xff\0")
    )


def larger_than_any_texture(path):
    # A 4 GiB file (sparse, so that it costs no disk) that starts as a valid 1 x 1 BMP: a
    # reader that takes the whole file into memory allocates 4 GiB.
    write_file(path, bmp(1, 1, 24, b"\0" * 4))
    os.truncate(path, 4 << 30)


def empty_file(path):
    write_file(path, b"")


def directory(path):
    os.makedirs(path)


class HostileTextureTest(DemoCase):
    def take_facing_shots(self, display):
        """SHOTS screenshots, each at a moment when the model has the square facing the
        camera, at least SHOT_SPACING apart so that the square has moved between them."""
        shots = []
        deadline = time.monotonic() + 2 * math.pi  # one turn
        while len(shots) < SHOTS and time.monotonic() < deadline:
            if abs(math.cos(picture.angle_at(picture.demo_clock()))) >= FACING_WELL:
                shots.append(screen.capture(display, clock=picture.demo_clock))
                time.sleep(SHOT_SPACING)
            else:
                time.sleep(0.02)
        return shots

    def run_with_texture(self, make, reason):
        """Runs the demo with make(path) as its "texture.bmp" and checks the picture, the
        exit and the log: one line, the engine's, naming the file and the reason, or with
        no reason no line at all. Returns the one colour that the square shows."""
        cwd = self.fresh_directory()
        make(os.path.join(cwd, "texture.bmp"))
        with Xvfb(800, 600, 16) as x, self.demo(x.display, cwd) as demo:
            first_frame = self.wait_for_first_frame(demo)
            time.sleep(SETTLE)
            shots = self.take_facing_shots(x.display)
            self.quit_with_escape(demo)
            lines = demo.log_lines()
        shutil.rmtree(cwd, ignore_errors=True)
        colour, _ = self.check_shots(shots, textured=False)
        if reason is None:
            self.assertEqual([], lines, "%s: log lines" % self.case)
            return colour
        self.assertEqual(
            1,
            len(lines),
            "%s: one engine line about the file expected, got %r" % (self.case, lines),
        )
        self.assertNotIn(lines[0], PROGRAM_LINES, "%s: the line is the engine's" % self.case)
        self.assertTrue(
            lines[0].startswith(LOG_PREFIX) and reason in lines[0],
            "%s: the line %r names the file and the reason %r" % (self.case, lines[0], reason),
        )
        print("%s: first frame %.2f s after start; %s" % (self.case, first_frame, lines[0]))
        return colour

    def test_huge_image(self):
        self.run_with_texture(huge_image, "image is larger than the limit of 16777216 pixels")

    def test_height_int32_min(self):
        self.run_with_texture(
            height_int32_min, "1 x 2147483648 image is larger than the side limit"
        )

    def test_pixel_offset_huge(self):
        self.run_with_texture(
            pixel_offset_huge, "pixel data offset 4294967280 is at or past the end"
        )

    def test_palette_index_beyond_palette(self):
        colour = self.run_with_texture(palette_index_beyond_palette, None)
        self.assertTrue(
            picture.near(colour, (0, 0, 0), picture.TEXTURE_TOLERANCE),
            "%s: the square shows %s, not black" % (self.case, colour),
        )

    def test_larger_than_any_texture(self):
        self.run_with_texture(larger_than_any_texture, "larger than")

    def test_empty_file(self):
        self.run_with_texture(empty_file, "file is 0 bytes, too short")

    def test_directory(self):
        self.run_with_texture(directory, "cannot be")
