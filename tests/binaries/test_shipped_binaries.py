"""The shipped lumwick.exe and quarn.dll of one Windows build, read from their PE headers:
they import nothing that the build's oldest Windows lacks (windows_imports.txt), their
headers claim that Windows, they carry the project's version, and they are stripped and
small.

    LUMWICK_SHIPPED=.../lumwick.exe:.../quarn.dll LUMWICK_WINDOWS_VERSION=5.1 LUMWICK_VERSION=0.1.0 \
    python3 test_shipped_binaries.py
"""

import glob
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, HERE)

from pe_file import PeFile  # noqa: E402

TABLE = os.path.join(HERE, "windows_imports.txt")
MINGW_HEADERS = "/usr/share/mingw-w64/include"
OUR_DLL = "quarn.dll"
# Stripped sizes, in bytes, are about 24 KiB for either lumwick.exe and 243 KiB (x64) or
# 311 KiB (x86) for quarn.dll. The executables' bounds leave room for the code to grow a
# little; quarn.dll's are what it weighed before its texture path decoded straight into
# the texture, which it is not to outgrow. The C++ streams and locales alone would add
# some 700 KiB to the DLL, symbols more still.
SIZE_LIMITS = {
    ("x64", "lumwick.exe"): 32 << 10,
    ("x86", "lumwick.exe"): 32 << 10,
    ("x64", "quarn.dll"): 294400,
    ("x86", "quarn.dll"): 365056,
}
# Where the headers' conditions name a Windows version, and what marks a declaration.
VERSION_CONDITION = re.compile(r"(?:_WIN32_WINNT|WINVER)\s*>=\s*(0x[0-9A-Fa-f]+)")
DECLARATION = re.compile(
    r"\b(?:WINAPI|WINBASEAPI|WINUSERAPI|WINGDIAPI|WINMMAPI|NTSYSAPI|APIENTRY|__cdecl)\b"
)


def version(text):
    major, minor = text.split(".")
    return int(major), int(minor)


def read_table():
    """{(binary, dll, function): (major, minor)}"""
    table = {}
    with open(TABLE) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                binary, dll, function, first = line.split()
                table[(binary, dll, function)] = version(first)
    return table


def header_versions(functions, paths):
    """{function: the highest Windows version among the #if conditions around its first
    declaration in the headers, (0, 0) when none names one}; a function that no header
    declares is left out."""
    name = re.compile(r"\b(%s)\s*\(" % "|".join(re.escape(f) for f in functions))
    versions = {}
    for path in paths:
        conditions = []
        with open(path, errors="replace") as f:
            for line in f:
                stripped = line.strip()
                if stripped.startswith("#if"):
                    conditions.append(stripped)
                elif stripped.startswith("#endif") and conditions:
                    conditions.pop()
                elif stripped.startswith(("#else", "#elif")) and conditions:
                    conditions[-1] = "#else"  # the branch no longer holds what the #if said
                elif DECLARATION.search(line):
                    declared = name.search(line)
                    if declared and declared.group(1) not in versions:
                        found = [
                            int(v, 16) for c in conditions for v in VERSION_CONDITION.findall(c)
                        ]
                        winnt = max(found, default=0)
                        versions[declared.group(1)] = (winnt >> 8, winnt & 0xFF)
    return versions


class ShippedBinariesTest(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.oldest = version(os.environ["LUMWICK_WINDOWS_VERSION"])
        cls.binaries = {
            os.path.basename(p): PeFile(p)
            for p in os.environ["LUMWICK_SHIPPED"].split(os.pathsep)
        }
        cls.table = read_table()

    def test_imports_are_in_the_table_and_not_newer_than_the_oldest_windows(self):
        exported = set(self.binaries[OUR_DLL].exports())
        for name, pe in self.binaries.items():
            with self.subTest(name):
                self.assertFalse(
                    pe.has_delay_imports(), "%s: delay-loaded imports are not read" % name
                )
                failures = []
                for dll, functions in pe.imports().items():
                    for function in functions:
                        if dll == OUR_DLL:
                            if function not in exported:
                                failures.append(
                                    "%s!%s: not exported by the built %s"
                                    % (dll, function, OUR_DLL)
                                )
                            continue
                        first = self.table.get((name, dll, function))
                        if first is None:
                            failures.append(
                                "%s!%s: not in %s" % (dll, function, os.path.basename(TABLE))
                            )
                        elif first > self.oldest:
                            failures.append(
                                "%s!%s: needs Windows %d.%d, newer than %d.%d"
                                % ((dll, function) + first + self.oldest)
                            )
                self.assertEqual([], failures, "%s (%s)" % (name, pe.machine))

    def test_headers_claim_the_oldest_windows(self):
        for name, pe in self.binaries.items():
            with self.subTest(name):
                self.assertEqual(
                    self.oldest, pe.subsystem_version, "%s: subsystem version" % name
                )
                self.assertEqual(
                    self.oldest, pe.os_version, "%s: operating system version" % name
                )

    def test_version_resource_names_the_file_and_the_project_version(self):
        """What Explorer shows in a file's Properties, so that a user can say which build
        runs: both numbers and both texts the project's version, and the file's own name."""
        project = os.environ["LUMWICK_VERSION"]
        numbers = tuple(int(n) for n in project.split(".")) + (0,)
        for name, pe in self.binaries.items():
            with self.subTest(name):
                found = pe.version()
                self.assertIsNotNone(found, "%s: no version resource" % name)
                strings = found["strings"]
                self.assertEqual(
                    {
                        "file": numbers,
                        "product": numbers,
                        "type": "DLL" if name.endswith(".dll") else "application",
                    },
                    {key: found[key] for key in ("file", "product", "type")},
                    name,
                )
                self.assertEqual(
                    {
                        "FileVersion": project,
                        "ProductVersion": project,
                        "ProductName": "Lumwick",
                        "OriginalFilename": name,
                    },
                    {
                        key: strings.get(key)
                        for key in (
                            "FileVersion",
                            "ProductVersion",
                            "ProductName",
                            "OriginalFilename",
                        )
                    },
                    name,
                )
                self.assertTrue(strings.get("FileDescription"), "%s: a description" % name)

    def test_stripped_and_under_their_size_limits(self):
        for name, pe in self.binaries.items():
            with self.subTest(name):
                self.assertEqual(0, pe.symbol_count, "%s: symbols in the shipped file" % name)
                size = len(pe.data)
                limit = SIZE_LIMITS[(pe.machine, name)]
                self.assertLessEqual(
                    size, limit, "%s (%s) is %d bytes" % (name, pe.machine, size)
                )
                print("%s (%s): %d bytes, at most %d" % (name, pe.machine, size, limit))

    def test_table_is_no_older_than_the_mingw_headers(self):
        """Each Windows function's version in the table is at least the one under which
        MinGW-w64's headers declare it; the C library's are not guarded by Windows
        versions there."""
        paths = sorted(glob.glob(os.path.join(MINGW_HEADERS, "*.h")))
        self.assertTrue(paths, "no MinGW-w64 headers in %s" % MINGW_HEADERS)
        windows = {key: first for key, first in self.table.items() if key[1] != "msvcrt.dll"}
        declared = header_versions({function for _, _, function in windows}, paths)
        failures = []
        for (binary, dll, function), first in sorted(windows.items()):
            if function not in declared:
                failures.append("%s %s: declared in no header" % (dll, function))
            elif declared[function] > first:
                failures.append(
                    "%s %s: the table says %d.%d, the headers %d.%d"
                    % ((dll, function) + first + declared[function])
                )
        self.assertEqual([], failures)


if __name__ == "__main__":
    unittest.main(verbosity=2)
