"""The demo's log as the harness reads it from its standard error (harness/demo.py): the
program's and the engine's lines, none of Wine's own, and a last line that the program
left unfinished shown as such rather than taken for a whole one."""

import os
import tempfile
import unittest

from harness.demo import Demo

# Wine's lines as they reach the demo's standard error, each of a kind that Wine writes.
WINE_LINES = (
    "0024:err:d3d:wined3d_adapter_init_gl_caps No GL_ARB_vertex_program\n"
    "err:d3d8:d3d8_device_Present lost\n"
    "0024:0028:fixme:ddraw:ddraw_enum_devices not implemented\n"
    "warn:module:load_dll failed\n"
    "0030:trace:d3d8:d3d8_device_Release 0x1234 decreasing refcount to 0.\n"
    'wine: configuration in L"/tmp/prefix" has been updated.\n'
    "wine: Unhandled page fault on read access to 0000000000000000\n"
    "wine-run.sh: making the Wine prefix build/wine (about a minute, once)\n"
)


class LogLinesTest(unittest.TestCase):
    def test_keeps_the_program_lines_and_marks_an_unfinished_last_one(self):
        engine = 'qD3DTextureManager::LoadFromFile: "texture.bmp": cannot be opened'
        for what, written, expected in (
            ("nothing written", "", []),
            ("only Wine's lines", WINE_LINES, []),
            (
                "the program's lines among Wine's, with Windows line ends",
                WINE_LINES + engine + "\r\n" + WINE_LINES + "Game_Init: VS_Init() failed\r\n",
                [engine, "Game_Init: VS_Init() failed"],
            ),
            (
                "lines that only mention Wine are the program's",
                "Game_Main: present failed: wine: lost\nwinecfg: a program line\n",
                ["Game_Main: present failed: wine: lost", "winecfg: a program line"],
            ),
            (
                "the last line without its newline",
                engine + "\r\nGame_Init: Manager.Init fai",
                [engine, "Game_Init: Manager.Init fai [no newline at the end]"],
            ),
        ):
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                log = os.path.join(folder, "stderr.log")
                with open(log, "wb") as f:
                    f.write(written.encode())
                demo = Demo(os.path.join(folder, "lumwick.exe"), folder, ":0", folder, log)
                self.assertEqual(expected, demo.log_lines())


if __name__ == "__main__":
    unittest.main()
