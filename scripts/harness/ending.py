"""What a script that ran the demo says last: the demo's log lines, its exit code as
Windows gives it and what that code means, and whether the run ended as a user ends it.

The codes are WinMain's (Escape and a failed frame end with 0, a close from elsewhere with
the wParam of the last message the loop removed, a failed start with -1, -2 or -3) or,
when the program never reached WinMain or died, the NTSTATUS that Windows ended it with.
"""

SC_CLOSE = 0xF060

MEANINGS = {
    0: "an ordinary ending: Escape, a close by taskkill, or a failed frame, whose log line "
    "says which (after Alt+Tab on a full-screen device, D3DERR_DEVICELOST)",
    SC_CLOSE: "SC_CLOSE: the window was closed by the window manager (Alt+F4, or its close "
    "in a task bar), an ordinary ending",
    -1: "the start failed: the window class could not be registered (RegisterClassExA); "
    "nothing is logged for it",
    -2: "the start failed: the window could not be created (CreateWindowExA); nothing is "
    "logged for it",
    -3: "the start failed: the device or the scene could not be set up (Game_Init); the "
    "engine's log line says why",
}
# The status codes with which Windows ends a program that could not start or crashed.
STATUSES = {
    0xC0000135: (
        "STATUS_DLL_NOT_FOUND",
        "a DLL that the program needs was not found: quarn.dll "
        "belongs in the program's folder",
    ),
    0xC0000139: (
        "STATUS_ENTRYPOINT_NOT_FOUND",
        "a DLL lacks a function that the program needs: " "a quarn.dll of another build?",
    ),
    0xC000007B: (
        "STATUS_INVALID_IMAGE_FORMAT",
        "a DLL is of the wrong kind: a quarn.dll of the " "other architecture?",
    ),
    0xC0000142: ("STATUS_DLL_INIT_FAILED", "a DLL failed to start"),
    0xC0000005: ("STATUS_ACCESS_VIOLATION", "the program crashed"),
    0xC00000FD: ("STATUS_STACK_OVERFLOW", "the program crashed"),
    0xC0000409: ("STATUS_STACK_BUFFER_OVERRUN", "the program crashed"),
}
ORDINARY = (0, SC_CLOSE)


def meaning(code):
    """What the exit code says of the run, in words."""
    if code is None:
        return "the demo still ran after Escape, and was ended"
    if code in MEANINGS:
        return MEANINGS[code]
    status = code & 0xFFFFFFFF
    if status >= 0xC0000000:
        name, said = STATUSES.get(status, ("an NTSTATUS error", "Windows ended the program"))
        return "0x%08X %s: %s" % (status, name, said)
    return "not an exit code the demo gives"


def report(lines, code, log_file=None):
    """Prints the program's log lines, then its exit code and what it means, and, for a
    failed start, where quarn.log keeps the lines. Returns the script's exit status: 0
    for the ordinary endings, 1 for any other."""
    for line in lines:
        print("log: %s" % line)
    print("exit code: %s" % ("none" if code is None else code))
    print("  %s" % meaning(code))
    if code == -3 and log_file:
        print("  (the engine's lines stand at the end of %s too)" % log_file)
    return 0 if code in ORDINARY else 1
