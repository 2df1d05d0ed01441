"""What the harness reads of the window manager's windows (harness/window_manager.py):
their order from xprop's line, bottom first, as xdotool's decimal ids, and none when the
window manager has not set it; a window's client area from xwininfo's description, where
a field missing is an error rather than a guess."""

import unittest

from harness.window_manager import client_area_of, stacking_order


class StackingOrderTest(unittest.TestCase):
    def test_reads_the_ids_bottom_first(self):
        for what, line, order in (
            (
                "two windows",
                "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400001, 0x600003\n",
                [0x400001, 0x600003],
            ),
            (
                "one window",
                "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x1e00004\n",
                [0x1E00004],
            ),
            ("no window manager", "_NET_CLIENT_LIST_STACKING:  not found.\n", []),
            ("no output", "", []),
        ):
            with self.subTest(what):
                self.assertEqual(order, stacking_order(line))


XWININFO = """
xwininfo: Window id: 0x400001 "Event Tester"

  Absolute upper-left X:  423
  Absolute upper-left Y:  302
  Relative upper-left X:  1
  Relative upper-left Y:  20
  Width: 178
  Height: 170
  Depth: 24
  -geometry 178x170+422+282
"""


class ClientAreaTest(unittest.TestCase):
    def test_reads_the_absolute_place_and_the_size(self):
        self.assertEqual((423, 302, 178, 170), client_area_of(XWININFO))

    def test_a_field_missing_is_an_error(self):
        for field in ("Absolute upper-left Y", "Height"):
            with self.subTest(field):
                text = "\n".join(l for l in XWININFO.splitlines() if field not in l)
                with self.assertRaisesRegex(ValueError, field):
                    client_area_of(text)


if __name__ == "__main__":
    unittest.main()
