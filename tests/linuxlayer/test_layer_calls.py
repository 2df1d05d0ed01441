"""The layer's calls run one way, as its includes do: no object of lumwick_linuxlayer
needs a symbol that a higher folder defines. The check itself, on objects compiled here:
a call up is found with its folder and name, whichever folder it starts from, while a call
down, a call within a folder and an inline function both folders define pass, and an object
outside the layer's folders is refused."""

import os
import subprocess
import tempfile
import unittest

from layer_calls import calls_up


class TheLayer(unittest.TestCase):
    def test_no_call_runs_up(self):
        objects = os.environ["LUMWICK_LAYER_OBJECTS"].split(":")
        self.assertIn("win32", {os.path.basename(os.path.dirname(o)) for o in objects})
        self.assertEqual(calls_up(objects), [])


# A template that a folder instantiates for the others, which only declare its instance.
TEMPLATE = "template <class T> T Twice(T x) { return x * 2; }\ntemplate int Twice(int);\n"
USE_TEMPLATE = "template <class T> T Twice(T x);\nextern template int Twice(int);\n"

CASES = {
    "call up from win32 to d3d8": (
        {
            "win32/windows": "void Tell(bool);\nvoid Change() { Tell(true); }\n",
            "d3d8/device_loss": "void Tell(bool) {}\n",
        },
        ["win32/windows.o calls d3d8: Tell(bool)"],
    ),
    "call up from records to win32": (
        {
            "records/trace": "int Clock();\nint Stamp() { return Clock(); }\n",
            "win32/clock": "int Clock() { return 1; }\n",
        },
        ["records/trace.o calls win32: Clock()"],
    ),
    "calls down and within a folder": (
        {
            "records/trace": "void Log() {}\n",
            "win32/windows": "void Log();\nvoid Area();\nvoid Make() { Log(); Area(); }\n",
            "win32/window_areas": "void Area() {}\n",
            "d3d8/device": "void Make();\nvoid Create() { Make(); }\n",
        },
        [],
    ),
    "a template instantiated above": (
        {
            "win32/keyboard": USE_TEMPLATE + "int Key() { return Twice(2); }\n",
            "d3d8/texture": TEMPLATE,
        },
        ["win32/keyboard.o calls d3d8: int Twice<int>(int)"],
    ),
    "a template instantiated below as well as above": (
        {
            "records/trace": TEMPLATE,
            "win32/keyboard": USE_TEMPLATE + "int Key() { return Twice(2); }\n",
            "d3d8/texture": TEMPLATE,
        },
        [],
    ),
}


def compile_objects(folder, sources):
    objects = []
    for name, source in sources.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".cpp", "w") as out:
            out.write(source)
        subprocess.run(["c++", "-O0", "-c", path + ".cpp", "-o", path + ".o"], check=True)
        objects.append(path + ".o")
    return objects


class TheCheck(unittest.TestCase):
    def test_cases(self):
        for case, (sources, expected) in CASES.items():
            with self.subTest(case), tempfile.TemporaryDirectory() as folder:
                self.assertEqual(calls_up(compile_objects(folder, sources)), expected)

    def test_an_object_outside_the_layers_folders_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            objects = compile_objects(folder, {"include/stray": "void Stray() {}\n"})
            with self.assertRaisesRegex(ValueError, "stray.o: not in a folder of the layer"):
                calls_up(objects)


if __name__ == "__main__":
    unittest.main()
