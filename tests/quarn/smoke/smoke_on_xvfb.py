#!/usr/bin/env python3
"""Runs quarn_smoke.exe under Wine on a virtual screen of its own and checks what it says:
the device the engine chose there, a texture loaded, bound and released, and every
Direct3D reference gone at the end.

    smoke_on_xvfb.py QUARN_SMOKE_EXE WINEPREFIX WIDTHxHEIGHTxDEPTH EXPECTED_DEVICE

EXPECTED_DEVICE is the start of the device's description, e.g. "windowed 1024x768
X8R8G8B8". The program runs in its own folder, where the build put texture.bmp.
"""

import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))

from xvfb import Xvfb  # noqa: E402

WINE_RUN = os.path.join(REPO, "scripts", "wine-run.sh")
RUN_TIMEOUT = 120  # the first run in a new prefix waits for wineboot
PREFIX = "quarn_smoke: "


def wineserver():
    for path in ("/usr/lib/wine/wineserver", "/usr/lib/wine/wineserver64"):
        if os.access(path, os.X_OK):
            return path
    return shutil.which("wineserver") or "wineserver"


def run_smoke(exe, prefix, geometry):
    """quarn_smoke.exe's exit code and the lines it wrote about itself."""
    width, height, depth = (int(n) for n in geometry.split("x"))
    with Xvfb(width, height, depth) as x:
        env = dict(os.environ, DISPLAY=x.display, WINEPREFIX=prefix, WINEDEBUG="-all",
                   LIBGL_ALWAYS_SOFTWARE="1", GALLIUM_DRIVER="llvmpipe")
        try:
            result = subprocess.run(["bash", WINE_RUN, exe, "texture.bmp"], cwd=os.path.dirname(exe),
                                    env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                    text=True, errors="replace", timeout=RUN_TIMEOUT)
        finally:
            # The prefix's Wine server goes before its display does.
            subprocess.run([wineserver(), "-w"], env=env, timeout=60)
    lines = [line.rstrip("\r") for line in result.stderr.split("\n") if line.startswith(PREFIX)]
    return result.returncode, [line[len(PREFIX):] for line in lines], result.stderr


def main():
    exe, prefix, geometry, expected_device = sys.argv[1:5]
    code, lines, output = run_smoke(os.path.abspath(exe), os.path.abspath(prefix), geometry)
    print("\n".join(lines))
    devices = [line[len("device: "):] for line in lines if line.startswith("device: ")]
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
        print("%s on %s: %s\n%s" % (os.path.basename(exe), geometry, "; ".join(failures), output))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
