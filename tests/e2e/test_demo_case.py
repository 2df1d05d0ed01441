"""Every end-to-end case runs Wine: the case lister (cmake/python_tests.py) marks every case
of DemoCase as one that does, so that CTest gives it a Wine prefix of its own."""

import os
import unittest

import python_tests
from demo_case import DemoCase

HERE = os.path.dirname(os.path.abspath(__file__))


class DemoCaseTest(unittest.TestCase):
    def test_every_demo_case_is_listed_as_running_in_the_prefix(self):
        cases = python_tests.find_cases(HERE, "e2e")
        runs = {
            name: python_tests.uses_wine(test)
            for name, test in cases.items()
            if isinstance(test, DemoCase)
        }
        self.assertIn("e2e.demo.fullscreen_800x600x16", runs)
        self.assertEqual({name: True for name in runs}, runs)
