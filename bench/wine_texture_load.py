#!/usr/bin/env python3
"""Measures under Wine, on one 800x600x16 virtual screen, one texture load through the
engine's LoadFromFile beside the same file read by stb_image and uploaded row by row into
one managed texture (texture_load.exe quarn|stb FILE, bench/texture_load.cpp): the time of
the load and the growth of the process's peak working set, which GetProcessMemoryInfo
reports. Each load runs in a process of its own, since the peak only ever rises. The
files are 24-bit and 8-bit BMPs of random pixels: 64, 128 (the demo's own texture) and
256 pixels square, where the costs of each load weigh most, 1024 and 4096 square, and,
on an adapter that needs power-of-two textures, 1000 x 1000 and 3000 x 2000, which both
ways resample (stb_image_resize beside the engine) to 1024 x 1024 and 4096 x 2048. That
adapter is Wine's when Mesa leaves out GL_ARB_texture_non_power_of_two: Wine then sets
D3DPTEXTURECAPS_POW2. Its largest texture is still 16384 wide, so no file here shrinks.
Prints each run, then per file the medians and the ratios, engine over stb_image. A run
that fails is printed with its reason and left out of the medians, and the others go on;
the table then lists the failures. Exits with 1 only when a run failed.

    wine_texture_load.py TEXTURE_LOAD_EXE WINEPREFIX [--rounds 7] [--only TEXT]...

The rounds alternate the two ways (ABBA), so that a drift of the machine's speed weighs
on both alike.
"""

import argparse
import os
import statistics
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))

from harness import wine  # noqa: E402
from harness.xvfb import Xvfb  # noqa: E402

SCREEN = (800, 600, 16)
RUN_TIMEOUT = 120
# (bits, width, height, on the power-of-two adapter)
FILES = [
    (bits, side, side, False) for side in (64, 128, 256, 1024, 4096) for bits in (24, 8)
] + [
    (bits, width, height, True)
    for width, height in ((1000, 1000), (3000, 2000))
    for bits in (24, 8)
]
POWER_OF_TWO = {"MESA_EXTENSION_OVERRIDE": "-GL_ARB_texture_non_power_of_two"}
WAYS = ["quarn", "stb"]


def write_bmp(path, bits, width, height):
    """A bottom-up BMP of random pixels; at 8 bits with a random palette of 256 colours."""
    stride = (width * bits + 31) // 32 * 4
    palette = os.urandom(256 * 4) if bits == 8 else b""
    offset = 14 + 40 + len(palette)
    pixels = os.urandom(stride * height)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack(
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
        256 if bits == 8 else 0,
        0,
    )
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)


def run_once(exe, way, path, env):
    """One run of the program on the file: (the lines it wrote, None), or (those lines,
    the reason it failed, with the last of them: Wine's own errors among them)."""
    with tempfile.TemporaryFile() as output, wine.WindowsProgram(
        exe,
        [way, wine.windows_path(path)],
        os.path.dirname(exe),
        env,
        stdout=output,
        stderr=subprocess.STDOUT,
    ) as program:
        try:
            code = program.wait(RUN_TIMEOUT)
            failure = None if code is not None else "still ran after %d s" % RUN_TIMEOUT
        except RuntimeError as error:  # cmd gave no exit code
            code, failure = None, str(error)
        output.seek(0)
        lines = output.read().decode(errors="replace").splitlines()
    if failure is None and code == 0:
        return lines, None
    said = [line.strip() for line in lines if line.strip()]
    reason = failure or "exit code %d" % code
    return lines, reason + (", last said: " + said[-1] if said else "")


def run(exe, way, path, env):
    """One load: ((seconds, peak working set growth in bytes), None), or (None, the reason)
    when it failed."""
    lines, reason = run_once(exe, way, path, env)
    for line in lines if reason is None else []:
        fields = line.strip().split()
        if len(fields) == 3 and fields[0] == way:
            return (float(fields[1]), int(fields[2])), None
    return None, reason or "printed no figures"


def arguments(program, rounds):
    """The command line of this script or of another that runs `program` (its docstring
    __main__'s) the same way: the program, the prefix, --rounds and --only."""
    parser = argparse.ArgumentParser(
        description=sys.modules["__main__"].__doc__,
        formatter_class=argparse.RawDescriptionHelpFormatter,
    )
    parser.add_argument(program)
    parser.add_argument("prefix", help="the Wine prefix to run in, made on first use")
    parser.add_argument(
        "--rounds", type=int, default=rounds, help="loads of each file each way"
    )
    parser.add_argument(
        "--only",
        action="append",
        default=[],
        help='only the files whose name holds this, e.g. "128x128"; may be given again',
    )
    return parser.parse_args()


def main():
    args = arguments("texture_load", 7)
    files = [f for f in FILES if not args.only or any(o in name(*f) for o in args.only)]
    exe = os.path.abspath(args.texture_load)
    # Wine's errors shown, so that a failed run says what Wine said; a load that works
    # makes none.
    env = wine.environment(prefix=os.path.abspath(args.prefix), wine_debug="fixme-all")

    results = {}
    failures = []  # (file's name, way, reason)
    wine.wait_for_wine_server(env)
    with tempfile.TemporaryDirectory() as scratch, Xvfb(*SCREEN) as x:
        env["DISPLAY"] = x.display
        try:
            for bits, width, height, power_of_two in files:
                path = os.path.join(scratch, "%d-bit-%dx%d.bmp" % (bits, width, height))
                write_bmp(path, bits, width, height)
                file_env = dict(env, **POWER_OF_TWO) if power_of_two else env
                run(
                    exe, "quarn", path, file_env
                )  # the file into the page cache, Wine warmed up
                for round_number in range(args.rounds):
                    for way in WAYS if round_number % 2 == 0 else WAYS[::-1]:
                        figures, reason = run(exe, way, path, file_env)
                        file_name = name(bits, width, height, power_of_two)
                        print(
                            "  %s  %-5s  %s"
                            % (file_name, way, describe(figures) if reason is None else reason),
                            flush=True,
                        )
                        if figures is None:
                            failures.append((file_name, way, reason))
                        else:
                            results.setdefault((bits, width, height, way), []).append(figures)
                os.remove(path)
        finally:
            wine.wait_for_wine_server(env)
    print()
    print(
        "%-24s %10s %10s %7s   %12s %12s %7s"
        % ("file", "quarn ms", "stb ms", "ratio", "quarn MiB", "stb MiB", "ratio")
    )
    for bits, width, height, power_of_two in files:
        ours = results.get((bits, width, height, "quarn"))
        theirs = results.get((bits, width, height, "stb"))
        if not ours or not theirs:
            print("%-24s %s" % (name(bits, width, height, power_of_two), "no run of each way"))
            continue
        time_ours = statistics.median(t for t, _ in ours) * 1000
        time_theirs = statistics.median(t for t, _ in theirs) * 1000
        memory_ours = statistics.median(m for _, m in ours) / 2**20
        memory_theirs = statistics.median(m for _, m in theirs) / 2**20
        print(
            "%-24s %10.2f %10.2f %7.3f   %12.2f %12.2f %7.3f"
            % (
                name(bits, width, height, power_of_two),
                time_ours,
                time_theirs,
                time_ours / time_theirs,
                memory_ours,
                memory_theirs,
                memory_ours / memory_theirs,
            )
        )
    if failures:
        print()
        print("%d failed runs, left out of the medians:" % len(failures))
        for file_name, way, reason in failures:
            print("  %s  %-5s  %s" % (file_name, way, reason))
    return 1 if failures else 0


def name(bits, width, height, power_of_two):
    """ "24-bit 3000x2000 pow2": the file, and the adapter when it needs powers of two."""
    return "%2d-bit %dx%d%s" % (bits, width, height, " pow2" if power_of_two else "")


def describe(figures):
    return "%8.1f ms  %8.1f MiB" % (figures[0] * 1000, figures[1] / 2**20)


if __name__ == "__main__":
    sys.exit(main())
