#!/usr/bin/env python3
"""Draws docs/texture-loads.png from the tables that bench/wine_texture_load.py printed:
for each build (x64, x86) and each file's depth (24- and 8-bit), the engine's load time
over stb_image's and a plain upload's, by the file's size, on a logarithmic axis of
sizes, with the line where both take as long. Needs Debian's python3-matplotlib.

    plot_texture_loads.py OUT.png LABEL=OUTPUT_FILE [LABEL=OUTPUT_FILE...]

e.g. plot_texture_loads.py docs/texture-loads.png x64=wine64.txt x86=wine86.txt; a label
given again adds the sizes of another run (such as the small files' run with more rounds).
"""

import re
import sys

# A line of the table: " 8-bit 128x128   1.23   1.45  0.848   2.00   2.10  0.952"; the
# resampled files ("pow2") are left out, their sizes being the texture's, not the file's.
ROW = re.compile(r"^\s*(\d+)-bit (\d+)x(\d+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s")


def ratios(text):
    """{bits: [(side, time ratio)]} of the square files in one benchmark's output."""
    found = {}
    for line in text.splitlines():
        row = ROW.match(line)
        if row and row.group(2) == row.group(3):
            found.setdefault(int(row.group(1)), []).append(
                (int(row.group(2)), float(row.group(6)))
            )
    return {bits: sorted(points) for bits, points in found.items()}


def main(argv):
    if len(argv) < 3 or any("=" not in a for a in argv[2:]):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("plot_texture_loads.py: apt-get install python3-matplotlib", file=sys.stderr)
        return 2
    runs = {}  # label: {bits: {side: ratio}}, in the order the labels first come
    for argument in argv[2:]:
        label, path = argument.split("=", 1)
        with open(path) as f:
            found = ratios(f.read())
        if not found:
            print("plot_texture_loads.py: no table in %s" % path, file=sys.stderr)
            return 1
        for bits, points in found.items():
            runs.setdefault(label, {}).setdefault(bits, {}).update(points)
    figure, axes = plt.subplots(figsize=(7, 4), dpi=100)
    sides = set()
    for number, (label, by_bits) in enumerate(runs.items()):
        for bits, points in sorted(by_bits.items(), reverse=True):
            sides.update(points)
            axes.plot(
                sorted(points),
                [points[side] for side in sorted(points)],
                marker="o",
                linestyle="-" if bits == 24 else "--",
                color="C%d" % number,  # one colour a build, one line style a depth
                label="%s, %d-bit" % (label, bits),
            )
    axes.axhline(1.0, color="grey", linewidth=1)
    axes.set_xscale("log", base=2)
    axes.set_xticks(sorted(sides), ["%d²" % side for side in sorted(sides)])
    axes.set_ylim(bottom=0)
    axes.set_xlabel("file's pixels (a side, squared)")
    axes.set_ylabel("engine's time / stb_image's + upload's")
    axes.set_title("One texture load under Wine, median of each way's runs")
    axes.legend()
    axes.grid(True, alpha=0.3)
    figure.tight_layout()
    figure.savefig(argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
