"""What the screen says of how the demo draws, once its first frame shows: the engine asks
for 800x600 in 16-bit colour, full screen, and when the display cannot be put in that mode
it draws in a window the size of the screen. A full-screen device puts the screen in its
mode, so the screen's size and depth while the demo runs tell the two apart. What that
means for Alt+Tab differs: the full-screen device is lost, and the demo ends when it comes
back; the window stays, and the demo turns on.
"""

FULL_SCREEN = (800, 600, 16)


def describe(mode):
    """The line that the run tool prints for the screen's (width, height, depth)."""
    if tuple(mode) == FULL_SCREEN:
        return (
            "the demo draws full screen (800x600, 16-bit): Alt+Tab to another window loses "
            "its device, and it ends when it comes back (exit code 0, the log line "
            "D3DERR_DEVICELOST)"
        )
    return (
        "the demo draws in a window the size of the screen (%dx%d, %d-bit, where there is no "
        "800x600 16-bit mode): Alt+Tab goes to another window, which comes in front, and "
        "back to the demo, which turns on" % tuple(mode)
    )
