"""The Wine and Xvfb harness: runs the Windows build's programs under Wine in the build
tree's Wine prefix (or a test's copy of it), on a private virtual X display (or the desktop's), drives them as a
user would and reads what they show. The end-to-end tests, the engine's smoke test, the
Direct3D 8 contract's Wine runs, the benchmarks under Wine and the scripts all use it.

    deadline.py        the one deadline of each wait, which a loaded machine stretches
    wine.py            Windows programs under Wine in a prefix, one session at a time in
                       each, with their exit codes as Windows gives them
    xvfb.py            a private virtual X display
    window_manager.py  openbox on such a display, as a desktop has one
    screen.py          screenshots of a display, and PNG files of them
    animation.py       animated PNG files of screenshots
    demo.py            one run of lumwick.exe, driven with keys and judged by its log
    picture.py         what the demo's screen should show at a clock reading
    d3d8_trace.py      what Wine's Direct3D 8 trace tells of a run
    run.py, record.py, soak.py   the tools that scripts/run.sh, record-animation.sh and
                       soak-wine.sh start (see __main__.py)

A Python user puts this package's folder, scripts/, first on its path and imports it as
harness (from harness.xvfb import Xvfb); a shell runs its tools as
`python3 scripts/harness TOOL ...`.
"""
