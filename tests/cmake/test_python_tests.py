"""How python_tests.py finds a folder's Python cases, on folders of test files made here:
every method counts, the cases that run programs in the Wine prefix are marked so, and a
file that does not load or two cases of one name stop the listing instead of losing a
case; and, in a CMake project made here, such a listing becomes a test that fails in the
folder's place."""

import json
import os
import subprocess
import tempfile
import textwrap
import unittest

import python_tests

LOCAL = """
    import unittest

    class Pieces(unittest.TestCase):
        def test_one(self):
            pass

        def test_two(self):
            pass
"""
WINE = """
    import unittest

    class Runs(unittest.TestCase):
        uses_wine_prefix = True

        def test_three(self):
            pass
"""


class FindCasesTest(unittest.TestCase):
    def find(self, files):
        """find_cases on a new folder of the given {file name: source}. Module names are
        made unique, since Python keeps each imported module for the whole process."""
        with tempfile.TemporaryDirectory() as folder:
            tag = os.path.basename(folder).replace("-", "_")
            for name, source in files.items():
                with open(os.path.join(folder, "test_%s_%s.py" % (tag, name)), "w") as f:
                    f.write(textwrap.dedent(source))
            found = python_tests.find_cases(folder, "e2e")
        return {name.replace(tag + "_", ""): test for name, test in found.items()}

    def test_names_every_method_and_marks_the_program_runs(self):
        found = self.find({"local": LOCAL, "wine": WINE})
        self.assertEqual(
            {"e2e.local.one": False, "e2e.local.two": False, "e2e.wine.three": True},
            {name: python_tests.uses_wine(test) for name, test in found.items()},
        )

    def test_refuses_what_would_lose_a_case(self):
        for what, files, error in (
            (
                "a file that does not load",
                {"local": LOCAL, "broken": "import no_such_module\n"},
                ImportError,
            ),
            ("one name twice", {"local": LOCAL + LOCAL.replace("Pieces", "More")}, ValueError),
        ):
            with self.subTest(what), self.assertRaises(error):
                self.find(files)


PROJECT = """
cmake_minimum_required(VERSION 3.25)
project(Cases NONE)
enable_testing()
set(LUMWICK_HOST_TEST_TIMEOUT 60)
set(LUMWICK_WINE_TEST_TIMEOUT 180)
include([[%s]])
add_subdirectory(cases)
"""


class CTestListTest(unittest.TestCase):
    def listed(self, source):
        """The names that CTest lists for a folder "cases" holding test_one.py."""
        with tempfile.TemporaryDirectory() as scratch:
            cases = os.path.join(scratch, "source", "cases")
            os.makedirs(cases)
            with open(os.path.join(cases, "..", "CMakeLists.txt"), "w") as f:
                f.write(PROJECT % os.path.join(python_tests.REPO, "cmake", "PythonTests.cmake"))
            with open(os.path.join(cases, "CMakeLists.txt"), "w") as f:
                f.write("lumwick_add_python_tests()\n")
            with open(os.path.join(cases, "test_one.py"), "w") as f:
                f.write(textwrap.dedent(source))
            build = os.path.join(scratch, "build")
            run = dict(capture_output=True, text=True, check=True, timeout=60)
            subprocess.run(["cmake", "-S", os.path.dirname(cases), "-B", build], **run)
            listing = subprocess.run(
                ["ctest", "--test-dir", build, "--show-only=json-v1"], **run
            ).stdout
        return sorted(test["name"] for test in json.loads(listing)["tests"])

    def test_a_folder_that_cannot_be_listed_fails_in_its_place(self):
        self.assertEqual(["cases.one.one", "cases.one.two"], self.listed(LOCAL))
        self.assertEqual(["cases.listing"], self.listed("import no_such_module\n"))
