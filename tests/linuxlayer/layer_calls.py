"""Which calls of the Linux layer run up its layers: read from the object files of
lumwick_linuxlayer with nm, each object of the folder it was compiled from (records/,
win32/, d3d8/), a symbol that one folder's objects need and a higher folder's objects
define. The include roots keep the includes one way; this keeps the calls so, which no
include shows (a declaration in a lower folder can stand for a definition in a higher)."""

import os
import subprocess

# The layer's folders from the bottom up: each may call only those before it.
LAYERS = ("records", "win32", "d3d8")


def symbols(path):
    """({defined}, {needed}) of one object file, by their mangled names."""
    listing = subprocess.run(
        ["nm", path], check=True, capture_output=True, text=True
    ).stdout.splitlines()
    defined, needed = set(), set()
    for line in listing:
        fields = line.split()
        if len(fields) == 2 and fields[0] == "U":
            needed.add(fields[1])
        elif len(fields) == 3 and (fields[1] in "uVW" or fields[1].isupper()):
            # Weak definitions count too: a template instantiated above is a call up.
            defined.add(fields[2])
    return defined, needed


def calls_up(objects):
    """["win32/windows.cpp.o calls d3d8: NAME", ...] for every symbol that an object needs
    from a folder above its own, demangled; an object of no known folder is refused."""
    by_layer = {}
    for path in objects:
        layer = os.path.basename(os.path.dirname(path))
        if layer not in LAYERS:
            raise ValueError("%s: not in a folder of the layer %s" % (path, LAYERS))
        by_layer.setdefault(layer, []).append((path, symbols(path)))
    # Each name by the lowest folder that defines it: an inline function or a template
    # that several folders make their own copies of is found in the lowest.
    lowest = {}
    for layer, entries in by_layer.items():
        for _, (defined, _) in entries:
            for name in defined:
                if name not in lowest or LAYERS.index(layer) < LAYERS.index(lowest[name]):
                    lowest[name] = layer
    found = []
    for layer, entries in by_layer.items():
        for path, (_, needed) in entries:
            for name in sorted(needed):
                above = lowest.get(name)
                if above is not None and LAYERS.index(above) > LAYERS.index(layer):
                    found.append((path, above, name))
    if not found:
        return []
    names = subprocess.run(
        ["c++filt"],
        input="\n".join(name for *_, name in found),
        check=True,
        capture_output=True,
        text=True,
    ).stdout.splitlines()
    return [
        "%s/%s calls %s: %s"
        % (os.path.basename(os.path.dirname(path)), os.path.basename(path), above, name)
        for (path, above, _), name in zip(found, names)
    ]
