"""Runs the demo for a long time on a virtual display and reports its memory: what
scripts/soak-wine.sh does. A program that allocates per frame, or leaks Direct3D
objects, grows here where a short end-to-end run would not show it.

    python3 scripts/harness soak LUMWICK_EXE WINEPREFIX [--seconds 600] [--every 60]

Memory is read from /proc once the first frame shows, then every --every seconds and
at the end: VmRSS and VmHWM of the lumwick.exe process and of the prefix's Wine
server. Escape ends the program; exits with 0 when the demo did.
"""

import os
import tempfile
import time

from . import wine
from .demo import Demo, script_arguments
from .xvfb import Xvfb

FIELDS = ("VmRSS", "VmHWM")


def memory_kib(pid):
    """The FIELDS of /proc/PID/status in KiB, or None once the process has gone."""
    try:
        with open("/proc/%d/status" % pid) as status:
            lines = status.read().splitlines()
    except OSError:
        return None
    values = {}
    for line in lines:
        name, _, rest = line.partition(":")
        if name in FIELDS:
            values[name] = int(rest.split()[0])
    return values


def sample(processes):
    return {name: memory_kib(pid) if pid else None for name, pid in processes.items()}


def describe(memory):
    return "  ".join(
        "%s %s"
        % (
            name,
            "gone"
            if values is None
            else " ".join("%s %d KiB" % (f, values[f]) for f in FIELDS),
        )
        for name, values in memory.items()
    )


def main(name, argv):
    parser = script_arguments(name, __doc__)
    parser.add_argument("--seconds", type=float, default=600.0, help="how long the demo runs")
    parser.add_argument("--every", type=float, default=60.0, help="seconds between samples")
    args = parser.parse_args(argv)
    exe = os.path.abspath(args.exe)
    prefix = os.path.abspath(args.prefix)
    with tempfile.TemporaryDirectory() as scratch, Xvfb(800, 600, 16) as x, Demo(
        exe, prefix, x.display, os.path.dirname(exe), os.path.join(scratch, "stderr.log")
    ) as demo:
        if demo.wait_for_window(60) is None or not demo.wait_for_first_frame(30):
            print("lumwick.exe showed no frame; exit code %s" % demo.wait_for_exit(0))
            print("\n".join(demo.log_lines()))
            return 1
        processes = {
            "lumwick.exe": demo.process_id(),
            "wineserver": wine.process_id(prefix, "wineserver"),
        }
        start = sample(processes)
        began = time.monotonic()
        print("start:   %s" % describe(start), flush=True)
        while demo.running() and time.monotonic() - began < args.seconds:
            time.sleep(min(args.every, max(0.0, args.seconds - (time.monotonic() - began))))
            print(
                "%5.0f s: %s" % (time.monotonic() - began, describe(sample(processes))),
                flush=True,
            )
        end = sample(processes)
        if not demo.running():
            print(
                "lumwick.exe ended by itself after %.0f s; exit code %s; log %r"
                % (time.monotonic() - began, demo.wait_for_exit(0), demo.log_lines())
            )
            return 1
        demo.press("Escape")
        code = demo.wait_for_exit(10)
        lines = demo.log_lines()
    for name in processes:
        if start[name] and end[name]:
            print(
                "%s grew by VmRSS %+d KiB, VmHWM %+d KiB over %.0f s"
                % (
                    name,
                    end[name]["VmRSS"] - start[name]["VmRSS"],
                    end[name]["VmHWM"] - start[name]["VmHWM"],
                    args.seconds,
                )
            )
    print("exit code %s after Escape; log %r" % (code, lines))
    return 0 if code == 0 and not lines else 1
