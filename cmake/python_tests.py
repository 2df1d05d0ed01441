#!/usr/bin/env python3
"""The Python tests of one folder as CTest cases: every test method of the folder's
test_*.py files, each named FOLDER.FILE.CASE (tests/e2e/test_shutdown.py's
test_escape_burst is e2e.shutdown.escape_burst). CTest lists them with --list when it
reads the tests (PythonTests.cmake), so a new method runs as a test of its own without a
line in CMake, and runs each by its name:

    python_tests.py FOLDER --list        # one line per case: NAME wine|local
    LUMWICK_EXE=.../lumwick.exe LUMWICK_E2E_DIR=.../work python_tests.py tests/e2e e2e.shutdown.escape_burst

"wine" marks the cases of test classes that run programs under Wine (they say so with
uses_wine_prefix = True), which CTest gives a Wine prefix of their own each; "local" ones
need none.
"""

import os
import sys
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The tests' only entry, so set up here once for all of them: no __pycache__ in the
# source tree, and the harness (scripts/harness) and the texture's generator
# (assets/make_texture.py) importable.
sys.dont_write_bytecode = True
sys.path[:0] = [os.path.join(REPO, "scripts"), os.path.join(REPO, "assets")]

FILE_PREFIX = "test_"
METHOD_PREFIX = "test_"


def _tests(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from _tests(item)
        else:
            yield item


def find_cases(directory, prefix):
    """{name: test} for every test method in the directory's test_*.py files, each name
    starting with prefix. Raises ImportError when a file cannot be loaded, and ValueError
    when two cases would share a name, so that no case goes missing unnoticed."""
    loader = unittest.TestLoader()
    suite = loader.discover(directory, pattern=FILE_PREFIX + "*.py", top_level_dir=directory)
    if loader.errors:
        raise ImportError("".join(loader.errors))
    cases = {}
    for test in _tests(suite):
        parts = test.id().split(".")  # test_shutdown.ShutdownTest.test_escape_burst
        module, method = parts[0], parts[-1]
        name = "%s.%s.%s" % (prefix, module[len(FILE_PREFIX) :], method[len(METHOD_PREFIX) :])
        if name in cases:
            raise ValueError(
                "two cases named %s: %s and %s" % (name, cases[name].id(), test.id())
            )
        cases[name] = test
    return cases


def uses_wine(test):
    return getattr(test, "uses_wine_prefix", False)


def main(args):
    usage = "usage: python_tests.py FOLDER --list | python_tests.py FOLDER NAME"
    if (
        len(args) != 2
        or not os.path.isdir(args[0])
        or (args[1].startswith("-") and args[1] != "--list")
    ):
        print(usage, file=sys.stderr)
        return 2
    folder = os.path.abspath(args[0])
    cases = find_cases(folder, os.path.basename(folder))
    if args[1] == "--list":
        for name, test in sorted(cases.items()):
            print(name, "wine" if uses_wine(test) else "local")
        return 0
    if args[1] not in cases:
        print(
            "python_tests.py: no case named %s in %s; --list lists them" % (args[1], args[0]),
            file=sys.stderr,
        )
        return 2
    result = unittest.TextTestRunner(verbosity=2).run(cases[args[1]])
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
