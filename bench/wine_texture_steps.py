#!/usr/bin/env python3
"""Puts a small texture load's time under Wine where it arises: runs
texture_load_steps.exe (bench/texture_load_steps.cpp), the engine's steps and the peer's
in turn (ABBA), each load in a fresh process on one 800x600x16 virtual screen, and prints
each step's median in microseconds, the engine's beside the peer's.

    wine_texture_steps.py TEXTURE_LOAD_STEPS_EXE WINEPREFIX [--rounds 21] [--only TEXT]...

The files are those of wine_texture_load.py at 64, 128 and 256 pixels square. A failed
run is printed with its reason and left out; the exit status is 1 then.
"""

import os
import statistics
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))

import wine_texture_load as load  # noqa: E402
from harness import wine  # noqa: E402
from harness.xvfb import Xvfb  # noqa: E402

FILES = [(bits, side) for side in (64, 128, 256) for bits in (24, 8)]


def steps(exe, way, path, env):
    """One load's steps: ([(step, microseconds)], None), or (None, the reason)."""
    lines, reason = load.run_once(exe, way, path, env)
    for line in lines if reason is None else []:
        fields = line.strip().split()
        if fields[:1] == [way] and len(fields) % 2 == 1:
            return [(fields[i], float(fields[i + 1])) for i in range(1, len(fields), 2)], None
    return None, reason or "printed no steps"


def main():
    args = load.arguments("texture_load_steps", 21)
    exe = os.path.abspath(args.texture_load_steps)
    env = wine.environment(prefix=os.path.abspath(args.prefix))
    failed = 0
    wine.wait_for_wine_server(env)
    with tempfile.TemporaryDirectory() as scratch, Xvfb(*load.SCREEN) as x:
        env["DISPLAY"] = x.display
        try:
            for bits, side in FILES:
                file_name = load.name(bits, side, side, False)
                if args.only and not any(o in file_name for o in args.only):
                    continue
                path = os.path.join(scratch, "%d-%d.bmp" % (bits, side))
                load.write_bmp(path, bits, side, side)
                steps(exe, "quarn", path, env)  # the file into the page cache, Wine warmed up
                times = {way: {} for way in load.WAYS}
                for round_number in range(args.rounds):
                    for way in load.WAYS if round_number % 2 == 0 else load.WAYS[::-1]:
                        taken, reason = steps(exe, way, path, env)
                        if taken is None:
                            failed += 1
                            print("  %s  %-5s  %s" % (file_name, way, reason), flush=True)
                            continue
                        for step, microseconds in taken:
                            times[way].setdefault(step, []).append(microseconds)
                print("%s, median us per step over %d rounds" % (file_name, args.rounds))
                for way in load.WAYS:
                    medians = [
                        "%s %.0f" % (step, statistics.median(values))
                        for step, values in times[way].items()
                    ]
                    total = sum(statistics.median(v) for v in times[way].values())
                    print(
                        "  %-5s %s  (sum %.0f)" % (way, "  ".join(medians), total), flush=True
                    )
        finally:
            wine.wait_for_wine_server(env)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
