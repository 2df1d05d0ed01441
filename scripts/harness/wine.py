"""Windows programs under Wine in the build tree's Wine prefix, build/wine, or in the copy
of it that CTest gave the test, through scripts/wine-run.sh, which makes the prefix (and
the copy) on first use.

One session at a time in each prefix: Wine starts one server per prefix, which outlives
its last program by a few seconds, bound to the display (or to none) that its session
began on; a program that joined it could not open its window on another display. So
each run first waits for the server of the one before to end, and tests that run side by
side each have a prefix of their own.

Exit codes as Windows gives them: Wine hands a program's exit code on to Linux modulo
256 (-3 arrives as 253, the 61536 of SC_CLOSE as 96). So every program runs from a batch
file, whose cmd waits for it and writes %errorlevel%, the whole code, to a file.
"""

import os
import shutil
import subprocess
import tempfile
import time

from .deadline import Deadline
from .window_manager import Openbox
from .xvfb import Xvfb

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(REPO, "scripts", "wine-run.sh")
BASE_PREFIX = os.path.join(REPO, "build", "wine")


def _prefix(env):
    """The prefix that wine-run.sh runs in for this environment: WINEPREFIX if set; for a
    test that CTest gave a wine_prefix (CTEST_RESOURCE_GROUP_0_WINE_PREFIX=id:windows_x64_3,slots:1),
    the copy of the build tree's prefix of that id; else the build tree's prefix."""
    if env.get("WINEPREFIX"):
        return env["WINEPREFIX"]
    given = env.get("CTEST_RESOURCE_GROUP_0_WINE_PREFIX", "")
    if given.startswith("id:"):
        return os.path.join(BASE_PREFIX + "-prefixes", given[len("id:") :].split(",")[0])
    return BASE_PREFIX


# The prefix of this process's Wine sessions, where wine-run.sh puts them.
WINE_PREFIX = _prefix(os.environ)

# The command comes in through the environment, so that the batch file's text stays the
# same whatever the paths: cmd reads a batch file in its own code page, and takes the
# environment in Unicode. The blank before ">" keeps a one-digit code from reading as
# the number of a handle to redirect ("echo 4>" would write nothing of it).
COMMAND_VARIABLE = "LUMWICK_COMMAND"
BATCH = '@%%%s%%\r\n@echo %%errorlevel%% > "%%~dp0exit_code.txt"\r\n' % COMMAND_VARIABLE
# cmd expands % in the command even between quotes, a " would end them, and a backslash
# before the closing quote would escape it: a part with any of these, or a line break,
# would not reach the program as it is.
UNSAFE = ("%", '"', "\r", "\n")
# Parts with none of these go unquoted, as Wine itself passes them: a program that reads
# its command line whole (WinMain's) sees it as it would when started by Wine directly.
# Between quotes, cmd takes its operators and blanks as they are.
NEEDS_QUOTES = (" ", "\t", "&", "|", "<", ">", "^", "(", ")")


def windows_path(path):
    """The path under which Wine's programs see a host path: drive Z: is the host's root."""
    return "Z:" + os.path.realpath(path).replace("/", "\\")


def command_line(program, args):
    """The Windows command line of the program (a host path) with the arguments, each part
    quoted where it needs it; ValueError for a part that cmd would change."""
    parts = [windows_path(program), *args]
    for part in parts:
        if any(c in part for c in UNSAFE) or part.endswith("\\"):
            raise ValueError("%r cannot be passed through cmd unchanged" % part)
    return " ".join(
        '"%s"' % part if not part or any(c in part for c in NEEDS_QUOTES) else part
        for part in parts
    )


def _wineserver():
    for path in ("/usr/lib/wine/wineserver", "/usr/lib/wine/wineserver64"):
        if os.access(path, os.X_OK):
            return path
    return shutil.which("wineserver") or "wineserver"


# What wineserver -w or -k may take on an idle machine, with a wide margin: a server
# outlives its last program by 3 s.
SERVER_TIMEOUT = 60
# How often a wait for a process to go looks again.
POLL = 0.05


def wait_for_wine_server(env):
    """Waits until the Wine server of the prefix that env names has ended."""
    subprocess.run([_wineserver(), "-w"], env=env, timeout=Deadline(SERVER_TIMEOUT).seconds)


def end_session(env):
    """Ends every program of the prefix that env names, and its server."""
    subprocess.run([_wineserver(), "-k"], env=env, timeout=Deadline(SERVER_TIMEOUT).seconds)


def close_session(env):
    """Once a run's program has ended: ends what is left of its session, Wine's services,
    whose server would otherwise stay 3 s more, and waits until the server has gone, so
    that the next run in the prefix starts a session of its own."""
    end_session(env)
    wait_for_wine_server(env)


def environment(display=None, prefix=WINE_PREFIX, wine_debug="-all", disabled_dlls=()):
    """The environment of a run on a virtual screen: the prefix, the display, Wine's debug
    channels (-all: none; e.g. "-all,trace+d3d8" traces Direct3D 8's calls), Mesa's
    software renderer, and Wine's .NET and HTML engines, which the prefix does without,
    turned off with any of disabled_dlls (e.g. "d3d8", "winedbg.exe")."""
    env = dict(
        os.environ,
        WINEPREFIX=prefix,
        WINEDEBUG=wine_debug,
        LIBGL_ALWAYS_SOFTWARE="1",
        GALLIUM_DRIVER="llvmpipe",
        WINEDLLOVERRIDES=";".join(
            ["mscoree,mshtml="] + ["%s=d" % dll for dll in disabled_dlls]
        ),
    )
    if display is not None:
        env["DISPLAY"] = display
    return env


def process_id(prefix, name):
    """The Linux process id of a process of the prefix whose name starts with name, or
    None. A Windows program's process is named after its file, "lumwick.exe", as far as
    the kernel's 15 characters go; the server is "wineserver" or "wineserver64"."""
    wanted = b"WINEPREFIX=" + os.fsencode(prefix)
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % entry) as comm:
                if not comm.read().startswith(name[:15]):
                    continue
            with open("/proc/%s/environ" % entry, "rb") as environ:
                if wanted in environ.read().split(b"\0"):
                    return int(entry)
        except OSError:
            continue
    return None


class WindowsProgram:
    """One Windows program started under Wine from a batch file that keeps its exit code:
    WindowsProgram(exe, ["texture.bmp"], cwd, env, stdout=..., stderr=...). The program
    runs in cwd, with the streams given (by default no input, and this process's output)."""

    def __init__(
        self,
        exe,
        args=(),
        cwd=None,
        env=None,
        stdin=subprocess.DEVNULL,
        stdout=None,
        stderr=None,
    ):
        env = dict(os.environ if env is None else env)
        env[COMMAND_VARIABLE] = command_line(exe, args)
        self.env = env
        self._name = os.path.basename(exe)
        self._folder = tempfile.mkdtemp(prefix="lumwick-run-")
        batch = os.path.join(self._folder, "run.bat")
        with open(batch, "w", newline="") as f:
            f.write(BATCH)
        self._exit_code_file = os.path.join(self._folder, "exit_code.txt")
        self.process = subprocess.Popen(
            ["bash", WINE_RUN, "cmd", "/c", windows_path(batch)],
            cwd=cwd,
            env=env,
            stdin=stdin,
            stdout=stdout,
            stderr=stderr,
        )

    def running(self):
        return self.process.poll() is None

    def wait(self, timeout=None):
        """The program's exit code as Windows gives it, once its process has gone (or the
        deadline has passed), or None if cmd still runs after timeout seconds (stretched
        on a loaded machine)."""
        deadline = None if timeout is None else Deadline(timeout)
        try:
            status = self.process.wait(timeout=None if deadline is None else deadline.left())
        except subprocess.TimeoutExpired:
            return None
        # cmd sees the program end as soon as Wine's server counts it ended, while its
        # Linux process may still be closing its files: the output it inherited among
        # them, which the reader of a pipe would wait for after this run had reported.
        gone = Deadline(SERVER_TIMEOUT) if deadline is None else deadline
        while process_id(_prefix(self.env), self._name) is not None and not gone.passed():
            time.sleep(POLL)
        try:
            with open(self._exit_code_file) as f:
                written = f.read()
        except OSError:
            written = None
        try:
            return int(written)
        except (TypeError, ValueError):
            raise RuntimeError(
                "cmd gave no exit code of the program (it wrote %r); Wine's status %d"
                % (written, status)
            ) from None

    def end(self):
        """Ends the program if it still runs, and with it every program of its prefix:
        the batch file's cmd and the program are processes of their own, and so are any
        that the program started."""
        if self.running():
            self.process.kill()
            self.process.wait()
            end_session(self.env)

    def close(self):
        """Ends the program if it still runs, and removes its batch file."""
        self.end()
        shutil.rmtree(self._folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def run(exe, args, cwd, env, timeout):
    """Runs the program to its end: (its exit code, what it wrote to its standard output and
    error). The output goes to a file, not a pipe: the Wine services that a run may start
    inherit it and would hold a pipe open after the program has ended. A program still
    running after timeout seconds is ended, with its session, and TimeoutError raised."""
    with tempfile.TemporaryFile() as output, WindowsProgram(
        exe, args, cwd, env, stdout=output, stderr=subprocess.STDOUT
    ) as program:
        code = program.wait(timeout)
        if code is None:
            raise TimeoutError("%s still ran after %d s" % (os.path.basename(exe), timeout))
        output.seek(0)
        return code, output.read().decode(errors="replace")


def run_on_virtual_screen(exe, args, screen, cwd, timeout, disabled_dlls=(), openbox=False):
    """run() on a new Xvfb screen of the (width, height, depth) given, under openbox or no
    window manager, in the build tree's prefix, without Wine's debug output, and with the
    session's server gone before the screen goes."""
    env = environment(disabled_dlls=disabled_dlls)
    # A server left by an earlier run belongs to the display that run had.
    wait_for_wine_server(env)
    with Xvfb(*screen) as x:
        env["DISPLAY"] = x.display
        window_manager = Openbox(x.display) if openbox else None
        try:
            return run(exe, args, cwd, env, timeout)
        finally:
            close_session(env)
            if window_manager is not None:
                window_manager.stop()
