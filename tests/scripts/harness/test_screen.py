"""The screenshot reader and PNG writer on dumps made here, in the layouts that the
end-to-end runs do not all meet: a 5-6-5 screen with padded lines, 32 bits per pixel
in either byte order, and a colour table before the pixels; and every value of a 16-bit
screen's 5- and 6-bit channels, each read as the nearest 8-bit value. A capture whose xwd
fails is taken again a few times, and then fails: it never passes for a picture."""

import struct
import subprocess
import unittest
import zlib
from unittest import mock

from harness import screen


def xwd(
    width,
    height,
    bits,
    masks,
    pixels,
    byte_order=screen.LSB_FIRST,
    bytes_per_line=None,
    ncolors=0,
):
    """An XWD dump of rows of raw pixel values, as xwd writes one."""
    step = bits // 8
    bytes_per_line = bytes_per_line or width * step
    name = b"root\0"
    header_size = screen.XWD_HEADER_FIELDS * 4 + len(name)
    fields = [
        header_size,
        screen.XWD_VERSION,
        screen.ZPIXMAP,
        24 if bits == 32 else bits,
        width,
        height,
        0,
        byte_order,
        32,
        byte_order,
        32,
        bits,
        bytes_per_line,
        screen.TRUE_COLOR,
        *masks,
        8,
        0,
        ncolors,
        width,
        height,
        0,
        0,
        0,
    ]
    endian = "little" if byte_order == screen.LSB_FIRST else "big"
    data = struct.pack(">25I", *fields) + name + bytes(ncolors * screen.XWD_COLOR_SIZE)
    for row in pixels:
        line = b"".join(value.to_bytes(step, endian) for value in row)
        data += line + bytes(bytes_per_line - len(line))
    return data


class ScreenFormatTest(unittest.TestCase):
    RGB565 = (0xF800, 0x07E0, 0x001F)
    RGB888 = (0xFF0000, 0x00FF00, 0x0000FF)

    def test_decodes_each_layout(self):
        cases = (
            (
                "16-bit 565, lines padded to 4 bytes",
                dict(bits=16, masks=self.RGB565, bytes_per_line=8),
                [[0x0006, 0xF800, 0x07E0], [0x001F, 0xFFFF, 0x0000]],
                [
                    [(0, 0, 49), (255, 0, 0), (0, 255, 0)],
                    [(0, 0, 255), (255, 255, 255), (0, 0, 0)],
                ],
            ),
            (
                "32-bit, least significant byte first",
                dict(bits=32, masks=self.RGB888),
                [[0x000032, 0xF07800]],
                [[(0, 0, 50), (240, 120, 0)]],
            ),
            (
                "32-bit, most significant byte first",
                dict(bits=32, masks=self.RGB888, byte_order=1),
                [[0x000032, 0xF07800]],
                [[(0, 0, 50), (240, 120, 0)]],
            ),
            (
                "32-bit after a colour table",
                dict(bits=32, masks=self.RGB888, ncolors=3),
                [[0x008CA0]],
                [[(0, 140, 160)]],
            ),
        )
        for name, layout, raw, expected in cases:
            with self.subTest(name):
                image = screen.Image(xwd(len(raw[0]), len(raw), pixels=raw, **layout))
                self.assertEqual((len(raw[0]), len(raw)), (image.width, image.height))
                self.assertEqual(expected, [image.row(y) for y in range(image.height)])
                self.assertEqual(
                    expected[-1][-1], image.pixel(image.width - 1, image.height - 1)
                )

    def test_narrow_channels_scale_to_the_nearest_8_bit_value(self):
        # Every value of a 5-6-5 screen's channels: red counts up, green up at twice the
        # pace of red's, blue down.
        raw = [[(v % 32) << 11 | v << 5 | (31 - v % 32) for v in range(64)]]
        image = screen.Image(xwd(64, 1, 16, self.RGB565, raw))
        nearest = [
            (round(v % 32 * 255 / 31), round(v * 255 / 63), round((31 - v % 32) * 255 / 31))
            for v in range(64)
        ]
        self.assertEqual(nearest, image.row(0))
        # The values the checks meet: the clear colour's blue 50, which a 5-bit channel
        # holds as 6, and the channels' halves and tops.
        for what, v, expected in (
            ("5-bit 6, the clear colour's blue", 6, (49, 24, 206)),
            ("5-bit 16, 6-bit 16", 16, (132, 65, 123)),
            ("5-bit 31, 6-bit 31", 31, (255, 125, 0)),
            ("6-bit 63", 63, (255, 255, 0)),
        ):
            with self.subTest(what):
                self.assertEqual(expected, image.pixel(v, 0))

    def test_refuses_cut_dumps(self):
        data = xwd(2, 2, 32, self.RGB888, [[1, 2], [3, 4]])
        with self.assertRaisesRegex(ValueError, "cut short"):
            screen.Image(data[:-1])

    def test_png_holds_the_pixels(self):
        image = screen.Image(xwd(2, 1, 32, self.RGB888, [[0x000032, 0xF07800]]))
        png = screen.png_bytes(image)
        self.assertEqual(b"\x89PNG\r\n\x1a\n", png[:8])
        ihdr_length, ihdr = struct.unpack(">I4s", png[8:16])
        self.assertEqual((13, b"IHDR"), (ihdr_length, ihdr))
        self.assertEqual((2, 1, 8, 2), struct.unpack(">IIBB", png[16:26]))
        idat_at = png.index(b"IDAT")
        (idat_length,) = struct.unpack(">I", png[idat_at - 4 : idat_at])
        chunk = png[idat_at : idat_at + 4 + idat_length]
        self.assertEqual(bytes([0, 0, 0, 50, 240, 120, 0]), zlib.decompress(chunk[4:]))
        self.assertEqual(
            zlib.crc32(chunk), struct.unpack(">I", png[idat_at + 4 + idat_length :][:4])[0]
        )
        self.assertTrue(png.endswith(b"IEND\xaeB`\x82"))


class CaptureTest(unittest.TestCase):
    def capture(self, results):
        """capture() over a stand-in xwd that ends with each (exit code, output) in turn."""
        runs = iter(results)

        def xwd(command, **kwargs):
            code, output = next(runs)
            return subprocess.CompletedProcess(command, code, output, b"BadMatch")

        with mock.patch.object(screen.subprocess, "run", xwd), mock.patch.object(
            screen.time, "sleep"
        ):
            return screen.capture(":99")

    def test_a_failed_capture_is_no_picture(self):
        dump = xwd(1, 1, 32, (0xFF0000, 0xFF00, 0xFF), [[0x102030]])
        failed = (1, b"")
        attempts = screen.CAPTURE_ATTEMPTS
        self.assertEqual(
            (16, 32, 48), self.capture([failed] * (attempts - 1) + [(0, dump)]).pixel(0, 0)
        )
        with self.assertRaisesRegex(RuntimeError, "xwd on :99 failed %d times" % attempts):
            self.capture([failed] * attempts + [(0, dump)])
        with self.assertRaisesRegex(ValueError, "XWD data too short"):
            self.capture([(0, b"")])
