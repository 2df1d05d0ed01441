#!/usr/bin/env python3
"""Runs quarn_smoke.exe under Wine on a virtual screen of its own and checks what it says:
the device the engine chose there, a texture loaded, bound and released, and every
Direct3D reference gone at the end.

    smoke_on_xvfb.py QUARN_SMOKE_EXE WIDTHxHEIGHTxDEPTH EXPECTED_DEVICE

EXPECTED_DEVICE is the start of the device's description, e.g. "windowed 1024x768
X8R8G8B8". The program runs in its own folder, where the build put texture.bmp, and in the
build tree's Wine prefix (or the copy of it that CTest gives the test); the harness (scripts/harness, on the PYTHONPATH that CTest
gives) brings the screen and the prefix's handling.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

from harness import wine  # noqa: E402
from harness.xvfb import screen_size  # noqa: E402

RUN_TIMEOUT = 120  # the first run in a new prefix waits for wineboot
PREFIX = "quarn_smoke: "


def run_smoke(exe, geometry):
    """quarn_smoke.exe's exit code and the lines it wrote about itself."""
    code, text = wine.run_on_virtual_screen(
        exe, ["texture.bmp"], screen_size(geometry), os.path.dirname(exe), RUN_TIMEOUT
    )
    lines = [line.rstrip("\r") for line in text.split("\n") if line.startswith(PREFIX)]
    return code, [line[len(PREFIX) :] for line in lines], text


def main():
    exe, geometry, expected_device = sys.argv[1:4]
    code, lines, output = run_smoke(os.path.abspath(exe), geometry)
    print("\n".join(lines))
    devices = [line[len("device: ") :] for line in lines if line.startswith("device: ")]
    failures = []
    if code != 0:
        failures.append("exit code %d" % code)
    if len(devices) != 1 or not devices[0].startswith(expected_device):
        failures.append("device %r, expected %r..." % (devices, expected_device))
    if not any(line.startswith('texture "texture.bmp": handle 0 bound,') for line in lines):
        failures.append("the texture was not loaded and bound")
    if "frames presented, device released, pDev cleared" not in lines:
        failures.append("the device was not taken down")
    if failures:
        print(
            "%s on %s: %s\n%s" % (os.path.basename(exe), geometry, "; ".join(failures), output)
        )
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
