#!/usr/bin/env python3
"""Measures under Wine, on one 800x600x16 virtual screen, the frame rate of lumwick.exe
beside that of direct_square.exe (the same textured square drawn with the same device
calls straight from one loop, without the program's frame driver and scene functions),
and the time each takes from its start to its first presented frame. Prints both, their
ratio and how far the runs of one program differ, which on a shared machine is several
per cent: the figures are informational, with no target. Exits with 1 only when a run
fails (no frames, or an exit code other than 0).

    wine_frame_rate.py LUMWICK_EXE DIRECT_SQUARE_EXE WINEPREFIX [--seconds 8] [--rounds 3]

The frame rate is Wine's own count (WINEDEBUG=+fps): Direct3D's present in Wine traces
the frames per second about every 1.5 s, and each program's figure is the median of its
readings. The first of these lines is written at the first present of the process, so
its arrival, seen by polling the log every few milliseconds, also dates the first frame;
the time is counted from the moment the program is started under Wine, Wine's own
start-up included, as a user waits for it. The rounds alternate the two programs (ABBA)
so that a drift of the machine's speed weighs on both alike.
"""

import argparse
import os
import re
import statistics
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))

from harness.demo import Demo  # noqa: E402
from harness.xvfb import Xvfb  # noqa: E402

SCREEN = (800, 600, 16)
PRESENT_RATE = re.compile(r":trace:fps:wined3d_cs_exec_present \S+ @ approx ([0-9.]+)fps")
START_TIMEOUT = 60
POLL = 0.002


class Run:
    def __init__(self, name):
        self.name = name
        self.rates = []
        self.first_frame = None
        self.exit_code = None


def measure(exe, prefix, display, seconds, scratch):
    """One run of the program: its frame-rate readings and the time to its first frame."""
    run = Run(os.path.basename(exe))
    log = os.path.join(scratch, run.name + ".log")
    with Demo(exe, prefix, display, os.path.dirname(exe), log, wine_debug="-all,+fps") as demo:
        deadline = time.monotonic() + START_TIMEOUT
        while demo.running() and time.monotonic() < deadline:
            with open(log, "rb") as f:
                if PRESENT_RATE.search(f.read().decode(errors="replace")):
                    run.first_frame = demo.elapsed()
                    break
            time.sleep(POLL)
        if run.first_frame is not None:
            time.sleep(seconds)
            demo.press("Escape")
        run.exit_code = demo.wait_for_exit(30)
    with open(log, "rb") as f:
        readings = [float(r) for r in PRESENT_RATE.findall(f.read().decode(errors="replace"))]
    run.rates = readings[1:]  # the first reading is the first frame's, over no interval
    return run


def main():
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter
    )
    parser.add_argument("lumwick")
    parser.add_argument("direct_square")
    parser.add_argument("prefix", help="the Wine prefix to run in, made on first use")
    parser.add_argument("--seconds", type=float, default=8, help="how long each run draws")
    parser.add_argument("--rounds", type=int, default=3, help="runs of each program")
    args = parser.parse_args()
    programs = [os.path.abspath(args.lumwick), os.path.abspath(args.direct_square)]
    prefix = os.path.abspath(args.prefix)

    runs = {exe: [] for exe in programs}
    with tempfile.TemporaryDirectory() as scratch, Xvfb(*SCREEN) as x:
        print("warming up the Wine prefix", flush=True)
        measure(programs[1], prefix, x.display, 1, scratch)
        for round_number in range(args.rounds):
            order = programs if round_number % 2 == 0 else programs[::-1]
            for exe in order:
                run = measure(exe, prefix, x.display, args.seconds, scratch)
                print("  %-18s %s" % (run.name, describe(run)), flush=True)
                runs[exe].append(run)

    failed = [r for rs in runs.values() for r in rs if r.exit_code != 0 or not r.rates]
    if failed:
        for r in failed:
            print(
                "%s: exit code %s, %d frame-rate readings" % (r.name, r.exit_code, len(r.rates))
            )
        return 1

    rate = {exe: statistics.median(x for r in runs[exe] for x in r.rates) for exe in programs}
    first = {exe: statistics.median(r.first_frame for r in runs[exe]) for exe in programs}
    demo, direct = programs
    ratio = rate[demo] / rate[direct]
    print()
    print("frame rate on %dx%dx%d, median of Wine's readings:" % SCREEN)
    for exe in programs:
        medians = [statistics.median(r.rates) for r in runs[exe]]
        print(
            "  %-18s %8.1f fps   (runs' medians %.0f to %.0f)"
            % (os.path.basename(exe), rate[exe], min(medians), max(medians))
        )
    print(
        "  ratio              %8.3f   (informational: 1 when the program's structure costs nothing)"
        % ratio
    )
    print("time from start to the first presented frame, median:")
    for exe in programs:
        print("  %-18s %8.3f s" % (os.path.basename(exe), first[exe]))
    print("  difference         %8.3f s" % (first[demo] - first[direct]))
    return 0


def describe(run):
    if not run.rates:
        return "no frames (exit code %s)" % run.exit_code
    return "first frame after %.3f s; fps readings %s" % (
        run.first_frame,
        ", ".join("%.0f" % r for r in run.rates),
    )


if __name__ == "__main__":
    sys.exit(main())
