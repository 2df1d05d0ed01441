"""The Windows download that CPack makes: one ZIP, named after the version and the
program's processor, whose one folder holds exactly the shipped program and engine as
built, the texture and the read-me, which names the version, with Windows line ends.

    LUMWICK_CPACK=cpack LUMWICK_CPACK_CONFIG=.../CPackConfig.cmake LUMWICK_EXE=.../lumwick.exe \\
    LUMWICK_VERSION=0.1.0 python3 test_package.py
"""

import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pe_file import PeFile  # noqa: E402


class PackageTest(unittest.TestCase):
    def test_zip_holds_the_program_the_engine_the_texture_and_the_readme(self):
        version = os.environ["LUMWICK_VERSION"]
        name = "lumwick-%s-windows-%s" % (version, PeFile(os.environ["LUMWICK_EXE"]).machine)
        built = os.path.dirname(os.environ["LUMWICK_EXE"])
        with tempfile.TemporaryDirectory() as scratch:
            made = subprocess.run(
                [
                    os.environ["LUMWICK_CPACK"],
                    "-G",
                    "ZIP",
                    "--config",
                    os.environ["LUMWICK_CPACK_CONFIG"],
                    "-B",
                    scratch,
                ],
                capture_output=True,
                text=True,
                timeout=120,
            )
            self.assertEqual(0, made.returncode, made.stdout + made.stderr)
            self.assertEqual(
                [name + ".zip"], sorted(f for f in os.listdir(scratch) if f.endswith(".zip"))
            )
            with zipfile.ZipFile(os.path.join(scratch, name + ".zip")) as package:
                files = {
                    info.filename: package.read(info)
                    for info in package.infolist()
                    if not info.is_dir()
                }
        shipped = ("lumwick.exe", "quarn.dll", "texture.bmp")
        self.assertEqual(
            sorted("%s/%s" % (name, f) for f in shipped + ("README.txt",)), sorted(files)
        )
        for f in shipped:
            with self.subTest(f), open(os.path.join(built, f), "rb") as original:
                self.assertTrue(
                    original.read() == files["%s/%s" % (name, f)],
                    "%s differs from the build's" % f,
                )
        readme = files[name + "/README.txt"]
        self.assertEqual(
            readme.count(b"\n"), readme.count(b"\r\n"), "README.txt has Windows line ends"
        )
        self.assertTrue(
            readme.startswith(b"Lumwick %s\r\n" % version.encode()),
            "README.txt's title names the version",
        )


if __name__ == "__main__":
    unittest.main(verbosity=2)
