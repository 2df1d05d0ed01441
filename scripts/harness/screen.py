"""Screenshots of an X display as RGB images: taking them with xwd, reading the XWD
format and writing PNG files, with nothing beyond Python's standard library; and the
screen's size and depth, as xwininfo gives them. (animation.py makes animated PNG files
of the screenshots.)

Pixels come out as (r, g, b) with 8 bits per channel. Narrower channels (a 16-bit
5-6-5 screen) are scaled to the nearest value of 0..255, so 50, which a 5-bit channel
holds as 6 of 31, reads back as 49: callers compare with a tolerance.
"""

import os
import struct
import subprocess
import time
import zlib

from .deadline import Deadline

XWD_HEADER_FIELDS = 25
XWD_VERSION = 7
ZPIXMAP = 2
TRUE_COLOR = 4
DIRECT_COLOR = 5
LSB_FIRST = 0
XWD_COLOR_SIZE = 12


class Image:
    """A decoded XWD screen dump. Pixels are decoded when asked for, so that probing a
    few of them costs little; taken_at is the clock interval in which it was taken."""

    def __init__(self, data, taken_at=None):
        if len(data) < XWD_HEADER_FIELDS * 4:
            raise ValueError("XWD data too short: %d bytes" % len(data))
        # xwd writes its header most significant byte first whatever the machine.
        h = struct.unpack(">%dI" % XWD_HEADER_FIELDS, data[: XWD_HEADER_FIELDS * 4])
        header_size, version, pixmap_format = h[0], h[1], h[2]
        self.width, self.height, byte_order = h[4], h[5], h[7]
        bits_per_pixel, self._bytes_per_line, visual_class = h[11], h[12], h[13]
        ncolors = h[19]
        if version != XWD_VERSION or pixmap_format != ZPIXMAP:
            raise ValueError(
                "not an XWD version 7 ZPixmap (version %d, format %d)"
                % (version, pixmap_format)
            )
        if visual_class not in (TRUE_COLOR, DIRECT_COLOR):
            raise ValueError("XWD visual class %d has no colour masks" % visual_class)
        if bits_per_pixel not in (16, 24, 32):
            raise ValueError("XWD with %d bits per pixel" % bits_per_pixel)
        self._start = (
            header_size + ncolors * XWD_COLOR_SIZE
        )  # after the window name and colour table
        end = self._start + self._bytes_per_line * self.height
        if len(data) < end:
            raise ValueError("XWD pixel data cut short: %d of %d bytes" % (len(data), end))
        self._data = data
        self._channels = [_channel(mask) for mask in h[14:17]]
        self._endian = "little" if byte_order == LSB_FIRST else "big"
        self._step = bits_per_pixel // 8
        self._colours = {}
        self._rows = {}
        self.taken_at = taken_at

    def _colour(self, value):
        colour = self._colours.get(value)
        if colour is None:
            colour = tuple(
                (((value >> shift) & top) * 255 + top // 2) // top
                for shift, top in self._channels
            )
            self._colours[value] = colour
        return colour

    def pixel(self, x, y):
        offset = self._start + y * self._bytes_per_line + x * self._step
        return self._colour(
            int.from_bytes(self._data[offset : offset + self._step], self._endian)
        )

    def row(self, y):
        row = self._rows.get(y)
        if row is None:
            step, endian = self._step, self._endian
            offset = self._start + y * self._bytes_per_line
            line = self._data[offset : offset + self.width * step]
            row = [
                self._colour(int.from_bytes(line[i : i + step], endian))
                for i in range(0, len(line), step)
            ]
            self._rows[y] = row
        return row


def _channel(mask):
    """Shift and largest value of a colour mask such as 0xF800."""
    if mask == 0:
        raise ValueError("XWD colour mask is empty")
    shift = (mask & -mask).bit_length() - 1
    return shift, mask >> shift


CAPTURE_ATTEMPTS = 5
# What one xwd may take on an idle machine, with a wide margin.
XWD_TIMEOUT = 30
# One xwininfo of the root window, on an idle machine, with a wide margin.
XWININFO_TIMEOUT = 10


def capture(display, clock=time.monotonic):
    """The whole screen of the display as it is now. xwd fails now and then while Wine
    reconfigures the screen for the device (the root window changes under its GetImage),
    so a failed capture is taken again a few times before it counts."""
    for attempt in range(1, CAPTURE_ATTEMPTS + 1):
        before = clock()
        result = subprocess.run(
            ["xwd", "-root", "-silent", "-display", display],
            capture_output=True,
            timeout=Deadline(XWD_TIMEOUT).seconds,
        )
        if result.returncode == 0:
            return Image(result.stdout, (before, clock()))
        if attempt == CAPTURE_ATTEMPTS:
            raise RuntimeError(
                "xwd on %s failed %d times, last with exit code %d: %s"
                % (
                    display,
                    attempt,
                    result.returncode,
                    result.stderr.decode(errors="replace").strip(),
                )
            )
        time.sleep(0.1)


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_chunk(kind, payload):
    body = kind + payload
    return (
        struct.pack(">I", len(payload))
        + body
        + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    )


def compressed_pixels(image, x, y, width, height):
    """The rectangle's pixels as a PNG image's compressed 8-bit RGB rows."""
    raw = bytearray()
    for row in range(y, y + height):
        raw.append(0)  # filter type None
        for colour in image.row(row)[x : x + width]:
            raw += bytes(colour)
    return zlib.compress(bytes(raw), 9)


def png_header(width, height):
    return png_chunk(
        b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    )  # 8-bit RGB


def png_bytes(image):
    return (
        PNG_SIGNATURE
        + png_header(image.width, image.height)
        + png_chunk(b"IDAT", compressed_pixels(image, 0, 0, image.width, image.height))
        + png_chunk(b"IEND", b"")
    )


def write_png(image, path):
    with open(path, "wb") as f:
        f.write(png_bytes(image))


def xwininfo_values(xwininfo_output, names):
    """The numbers that xwininfo gives for the fields named, in their order; a field
    missing is an error rather than a guess."""
    fields = {}
    for line in xwininfo_output.splitlines():
        name, colon, value = line.strip().partition(":")
        if colon and name in names:
            fields[name] = int(value)
    missing = [name for name in names if name not in fields]
    if missing:
        raise ValueError("xwininfo gave no %s" % ", ".join(missing))
    return tuple(fields[name] for name in names)


def mode(display):
    """(width, height, depth) of the display's screen as it is now: a full-screen program
    may have changed its size."""
    output = subprocess.run(
        ["xwininfo", "-root"],
        env=dict(os.environ, DISPLAY=display),
        capture_output=True,
        text=True,
        timeout=Deadline(XWININFO_TIMEOUT).seconds,
    ).stdout
    return xwininfo_values(output, ("Width", "Height", "Depth"))
