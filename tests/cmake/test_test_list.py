"""Every test of this build tree as CTest itself lists it (ctest --show-only=json-v1): each
has a timeout, and none one far beyond what the tests of the tree take, as CTest measured
them in its last run (Testing/Temporary/CTestCostData.txt) or, before any run, beyond
minutes; and in a Windows build every test that asks for a Wine prefix asks for one slot,
of prefixes that CTest hands out each under an id of its own, while a host build's tests
ask for none. The judges are shown failing
on lists made here."""

import json
import os
import subprocess
import unittest

# A test's timeout may reach this many times the slowest test of its tree, and at least a
# minute; before CTest has measured anything, five minutes.
FAR = 10
FLOOR = 60
CEILING = 300


def listed_tests(build):
    """{name: {property: value}} of every test that CTest lists in the build tree."""
    listing = subprocess.run(
        ["ctest", "--test-dir", build, "--show-only=json-v1"],
        capture_output=True,
        text=True,
        check=True,
        timeout=FLOOR,
    ).stdout
    return {
        test["name"]: {p["name"]: p["value"] for p in test.get("properties", [])}
        for test in json.loads(listing)["tests"]
    }


def measured_seconds(text):
    """{name: average seconds} of CTest's cost data: "NAME RUNS SECONDS" lines, up to the
    "---" that begins the list of failed tests. Names may hold blanks."""
    seconds = {}
    for line in text.splitlines():
        if line.strip() == "---":
            break
        name, _, cost = line.rsplit(" ", 2)
        seconds[name] = float(cost)
    return seconds


def timeout_faults(tests, measured):
    """What is wrong with the tests' timeouts, one line per test."""
    bound = max(FLOOR, FAR * max(measured.values())) if measured else CEILING
    faults = []
    for name, properties in sorted(tests.items()):
        timeout = properties.get("TIMEOUT")
        if not timeout or timeout <= 0:
            faults.append("%s: no timeout" % name)
        elif timeout > bound:
            faults.append(
                "%s: a timeout of %g s, beyond the %g s that the tree's tests allow%s"
                % (name, timeout, bound, " as measured" if measured else "")
            )
    return faults


def prefix_faults(tests, resources):
    """What is wrong with the Wine prefixes that the tests ask for and CTest hands out."""
    faults = []
    for name, properties in sorted(tests.items()):
        for group in properties.get("RESOURCE_GROUPS", []):
            for requirement in group["requirements"]:
                if requirement[".type"] == "wine_prefix" and requirement["slots"] != 1:
                    faults.append(
                        "%s: asks for %d slots of a prefix" % (name, requirement["slots"])
                    )
    prefixes = [
        prefix for local in resources["local"] for prefix in local.get("wine_prefix", [])
    ]
    ids = [prefix["id"] for prefix in prefixes]
    if len(set(ids)) != len(ids) or any(prefix["slots"] != 1 for prefix in prefixes):
        faults.append("the prefixes are not each one slot under an id of its own: %s" % ids)
    if not prefixes:
        faults.append("no Wine prefix to hand out")
    return faults


class TestListTest(unittest.TestCase):
    def setUp(self):
        self.build = os.environ.get("LUMWICK_BUILD_DIR", "")
        self.assertTrue(os.path.isdir(self.build), "LUMWICK_BUILD_DIR=%r" % self.build)

    def test_every_test_has_a_timeout_near_its_measured_time(self):
        tests = listed_tests(self.build)
        self.assertIn("cmake.test_list.every_test_has_a_timeout_near_its_measured_time", tests)
        cost = os.path.join(self.build, "Testing", "Temporary", "CTestCostData.txt")
        measured = {}
        if os.path.exists(cost):
            with open(cost) as f:
                measured = {k: v for k, v in measured_seconds(f.read()).items() if k in tests}
        self.assertEqual([], timeout_faults(tests, measured))

    def test_each_wine_test_has_a_prefix_of_its_own(self):
        resources_file = os.path.join(self.build, "wine-prefixes.json")
        tests = listed_tests(self.build)
        if not os.path.exists(resources_file):
            # A host build hands out no prefix: a test that asked for one would never run.
            self.assertEqual([], [name for name, p in tests.items() if "RESOURCE_GROUPS" in p])
            return
        with open(resources_file) as f:
            resources = json.load(f)
        self.assertEqual([], prefix_faults(tests, resources))


def resources_of(*ids):
    return {"local": [{"wine_prefix": [{"id": i, "slots": 1} for i in ids]}]}


def asking(slots):
    return {"RESOURCE_GROUPS": [{"requirements": [{".type": "wine_prefix", "slots": slots}]}]}


class JudgesTest(unittest.TestCase):
    def test_the_timeouts_judge(self):
        for what, tests, measured, faulty in (
            ("near the measured", {"a": {"TIMEOUT": 60}, "b": {"TIMEOUT": 180}}, {"a": 20}, []),
            ("none", {"a": {"TIMEOUT": 60}, "b": {}}, {"a": 2}, ["b: no timeout"]),
            ("zero", {"a": {"TIMEOUT": 0}}, {"a": 2}, ["a: no timeout"]),
            ("a hundredfold", {"a": {"TIMEOUT": 6000}}, {"a": 30}, ["a: a timeout of 6000 s"]),
            ("at the floor", {"a": {"TIMEOUT": 60}}, {"a": 0.1}, []),
            ("past the floor", {"a": {"TIMEOUT": 61}}, {"a": 0.1}, ["a: a timeout of 61 s"]),
            ("unmeasured", {"a": {"TIMEOUT": 300}}, {}, []),
            (
                "unmeasured, past minutes",
                {"a": {"TIMEOUT": 301}},
                {},
                ["a: a timeout of 301 s"],
            ),
        ):
            with self.subTest(what):
                faults = timeout_faults(tests, measured)
                self.assertEqual(len(faulty), len(faults), faults)
                for fault, start in zip(faults, faulty):
                    self.assertTrue(fault.startswith(start), fault)

    def test_the_prefixes_judge(self):
        tests = {"e2e": asking(1), "unit": asking(1), "local": {}}
        for what, tests, resources, faulty in (
            ("one each", tests, resources_of("x64_1", "x64_2"), 0),
            ("two slots asked", dict(tests, e2e=asking(2)), resources_of("x64_1", "x64_2"), 1),
            ("one id twice", tests, resources_of("x64_1", "x64_1"), 1),
            ("none", tests, resources_of(), 1),
        ):
            with self.subTest(what):
                self.assertEqual(faulty, len(prefix_faults(tests, resources)))

    def test_reads_the_cost_data_of_names_with_blanks(self):
        self.assertEqual(
            {"a": 0.5, "Sweep/Case.Run/Empty  # GetParam() = Empty": 1.25},
            measured_seconds(
                "a 3 0.5\nSweep/Case.Run/Empty  # GetParam() = Empty 1 1.25\n---\na\n"
            ),
        )


if __name__ == "__main__":
    unittest.main()
