#!/usr/bin/env python3
"""Measures under Wine, on one 800x600x16 virtual screen, one texture load through the
engine's LoadFromFile beside the same file read by stb_image and uploaded row by row into
one managed texture (texture_load.exe quarn|stb FILE, bench/texture_load.cpp): the time of
the load and the growth of the process's peak working set, which GetProcessMemoryInfo
reports. Each load runs in a process of its own, since the peak only ever rises. The
files are 24-bit and 8-bit BMPs of random pixels, 1024 x 1024 and 4096 x 4096. Prints
each run, then per file the medians and the ratios, engine over stb_image. Exits with 1
only when a run fails.

    wine_texture_load.py TEXTURE_LOAD_EXE WINEPREFIX [--rounds 7]

The rounds alternate the two ways (ABBA), so that a drift of the machine's speed weighs
on both alike.
"""

import argparse
import os
import statistics
import struct
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))

from harness import wine  # noqa: E402
from harness.xvfb import Xvfb  # noqa: E402

SCREEN = (800, 600, 16)
RUN_TIMEOUT = 120
FILES = [(24, 1024), (8, 1024), (24, 4096), (8, 4096)]
WAYS = ["quarn", "stb"]


def write_bmp(path, bits, side):
    """A bottom-up BMP of random pixels; at 8 bits with a random palette of 256 colours."""
    stride = (side * bits + 31) // 32 * 4
    palette = os.urandom(256 * 4) if bits == 8 else b""
    offset = 14 + 40 + len(palette)
    pixels = os.urandom(stride * side)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, bits, 0, len(pixels), 2835, 2835,
                       256 if bits == 8 else 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)


def run(exe, way, path, env):
    """One load: (seconds, peak working set growth in bytes), or None when it failed."""
    code, output = wine.run(exe, [way, wine.windows_path(path)], os.path.dirname(exe), env, RUN_TIMEOUT)
    for line in output.splitlines():
        fields = line.strip().split()
        if code == 0 and len(fields) == 3 and fields[0] == way:
            return float(fields[1]), int(fields[2])
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("texture_load")
    parser.add_argument("prefix", help="the Wine prefix to run in, made on first use")
    parser.add_argument("--rounds", type=int, default=7, help="loads of each file each way")
    args = parser.parse_args()
    exe = os.path.abspath(args.texture_load)
    env = wine.environment(prefix=os.path.abspath(args.prefix))

    results = {}
    failed = False
    wine.wait_for_wine_server(env)
    with tempfile.TemporaryDirectory() as scratch, Xvfb(*SCREEN) as x:
        env["DISPLAY"] = x.display
        try:
            for bits, side in FILES:
                path = os.path.join(scratch, "%d-bit-%d.bmp" % (bits, side))
                write_bmp(path, bits, side)
                run(exe, "quarn", path, env)  # the file into the page cache, Wine warmed up
                for round_number in range(args.rounds):
                    for way in WAYS if round_number % 2 == 0 else WAYS[::-1]:
                        figures = run(exe, way, path, env)
                        print("  %2d-bit %4d  %-5s  %s" % (bits, side, way, describe(figures)),
                              flush=True)
                        if figures is None:
                            failed = True
                        else:
                            results.setdefault((bits, side, way), []).append(figures)
                os.remove(path)
        finally:
            wine.wait_for_wine_server(env)
    if failed:
        return 1

    print()
    print("%-14s %10s %10s %7s   %12s %12s %7s" % ("file", "quarn ms", "stb ms", "ratio",
                                                     "quarn MiB", "stb MiB", "ratio"))
    for bits, side in FILES:
        ours = results[(bits, side, "quarn")]
        theirs = results[(bits, side, "stb")]
        time_ours = statistics.median(t for t, _ in ours) * 1000
        time_theirs = statistics.median(t for t, _ in theirs) * 1000
        memory_ours = statistics.median(m for _, m in ours) / 2**20
        memory_theirs = statistics.median(m for _, m in theirs) / 2**20
        print("%2d-bit %4dx%-4d %10.1f %10.1f %7.3f   %12.1f %12.1f %7.3f" % (
            bits, side, side, time_ours, time_theirs, time_ours / time_theirs,
            memory_ours, memory_theirs, memory_ours / memory_theirs))
    return 0


def describe(figures):
    if figures is None:
        return "failed"
    return "%8.1f ms  %8.1f MiB" % (figures[0] * 1000, figures[1] / 2**20)


if __name__ == "__main__":
    sys.exit(main())
