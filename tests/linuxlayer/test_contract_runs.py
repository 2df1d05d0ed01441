"""The contracts' runs of their probes under Wine (d3d8/contract/contract.py and
win32/contract/contract.py), over a stand-in for Wine: the answers of a probe that ended
with 0 are read, while a probe that failed or crashed, even after writing its answers,
fails the run with its exit code and output, and so does one that wrote none."""

import importlib.util
import os
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))


def contract(name):
    """The contract.py of tests/linuxlayer/NAME/contract as a module of its own."""
    path = os.path.join(HERE, name, "contract", "contract.py")
    location = importlib.util.spec_from_file_location(name + "_contract", path)
    module = importlib.util.module_from_spec(location)
    location.loader.exec_module(module)
    return module


class StandInScreen:
    display = ":99"

    def __init__(self, *geometry):
        pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        pass


def probe_run(code, answers):
    """What Wine's run of the probe does here: writes the answers (unless None) where the
    probe would, in its working directory, and ends with the code."""

    def run(exe, args, *rest, **kwargs):
        # The working directory: wine.run's third argument, run_on_virtual_screen's fourth.
        cwd = next(part for part in rest if isinstance(part, str) and os.path.isdir(part))
        if answers is not None:
            with open(os.path.join(cwd, args[0]), "w", encoding="utf-8") as f:
                f.write(answers)
        return code, "probe output"

    return run


class ContractRuns(unittest.TestCase):
    def run_wine(self, name, code, answers):
        module = contract(name)
        if name == "d3d8":
            with mock.patch.object(
                module.wine, "run_on_virtual_screen", probe_run(code, answers)
            ):
                return module.run_wine("probe.exe", "800x600x16")
        with mock.patch.object(module.wine, "run", probe_run(code, answers)), mock.patch.object(
            module.wine, "wait_for_wine_server"
        ), mock.patch.object(module, "Xvfb", StandInScreen):
            return module.run_wine("probe.exe", "bare")

    def test_a_probe_that_failed_fails_the_run_whatever_it_wrote(self):
        answers = "case: call() -> 0\n"
        for name in ("d3d8", "win32"):
            with self.subTest(name):
                self.assertEqual(answers, self.run_wine(name, 0, answers))
            for what, code, written in (
                ("crashed after writing its answers", -1073741819, answers),
                ("refused a run", 1, answers),
                ("wrote none", 0, None),
            ):
                with self.subTest(name, what=what), self.assertRaisesRegex(
                    RuntimeError,
                    "probe.exe under Wine on .* failed with %d:\nprobe output" % code,
                ):
                    self.run_wine(name, code, written)


if __name__ == "__main__":
    unittest.main()
