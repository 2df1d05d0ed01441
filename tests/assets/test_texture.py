"""The texture that the demo reads is the one that assets/make_texture.py describes, the
picture the end-to-end probes expect: the committed file was made by the generator as it
stands, and the build put that same file beside the program."""

import os
import unittest

import make_texture

ASSETS = os.path.dirname(os.path.abspath(make_texture.__file__))


class TextureAssetTest(unittest.TestCase):
    def test_committed_and_built_texture_are_the_generators(self):
        expected = make_texture.bmp_bytes()
        copies = [os.path.join(ASSETS, "texture.bmp")]
        if "LUMWICK_EXE" in os.environ:
            copies.append(
                os.path.join(os.path.dirname(os.environ["LUMWICK_EXE"]), "texture.bmp")
            )
        for path in copies:
            with self.subTest(path), open(path, "rb") as f:
                self.assertTrue(
                    f.read() == expected,
                    "%s differs from what make_texture.py writes; "
                    "run python3 assets/make_texture.py" % path,
                )
