#!/usr/bin/env python3
"""The end-to-end cases: every test method of the test_*.py files in this folder, each
named e2e.FILE.CASE (test_shutdown.py's test_escape_burst is e2e.shutdown.escape_burst).
CTest lists them with --list when it reads the tests, so a new method runs as a test of
its own without a line in CMakeLists.txt, and runs each by its name:

    cases.py --list                                  # one line per case: NAME wine|local
    LUMWICK_EXE=.../lumwick.exe LUMWICK_E2E_DIR=.../work cases.py e2e.shutdown.escape_burst

"wine" marks the cases of DemoCase, which run the program in the Wine prefix that they
share and so run one at a time; "local" ones test the harness's own pieces.
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
# The cases' only entry, so set up here once for all of them: no __pycache__ in the
# source tree, and the texture's generator (assets/make_texture.py) importable.
sys.dont_write_bytecode = True
sys.path.append(os.path.join(HERE, "..", "..", "assets"))

from demo_case import DemoCase  # noqa: E402

FILE_PREFIX = "test_"
METHOD_PREFIX = "test_"


def _tests(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from _tests(item)
        else:
            yield item


def find_cases(directory=HERE):
    """{name: test} for every test method in the directory's test_*.py files. Raises
    ImportError when a file cannot be loaded, and ValueError when two cases would share
    a name, so that no case goes missing unnoticed."""
    loader = unittest.TestLoader()
    suite = loader.discover(directory, pattern=FILE_PREFIX + "*.py", top_level_dir=directory)
    if loader.errors:
        raise ImportError("".join(loader.errors))
    cases = {}
    for test in _tests(suite):
        parts = test.id().split(".")  # test_shutdown.ShutdownTest.test_escape_burst
        module, method = parts[0], parts[-1]
        name = "e2e.%s.%s" % (module[len(FILE_PREFIX):], method[len(METHOD_PREFIX):])
        if name in cases:
            raise ValueError("two cases named %s: %s and %s" % (name, cases[name].id(), test.id()))
        cases[name] = test
    return cases


def uses_wine(test):
    return isinstance(test, DemoCase)


def main(args):
    if args == ["--list"]:
        for name, test in sorted(find_cases().items()):
            print(name, "wine" if uses_wine(test) else "local")
        return 0
    if len(args) != 1 or args[0].startswith("-"):
        print("usage: cases.py --list | cases.py NAME", file=sys.stderr)
        return 2
    cases = find_cases()
    if args[0] not in cases:
        print("cases.py: no case named %s; --list lists them" % args[0], file=sys.stderr)
        return 2
    result = unittest.TextTestRunner(verbosity=2).run(cases[args[0]])
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
