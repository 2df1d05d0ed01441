"""What Wine's Direct3D 8 trace (WINEDEBUG=trace+d3d8) tells of one run: the reference
counts of the COM objects and the device methods the program called.

Wine traces each AddRef and Release, e.g.
    0024:trace:d3d8:d3d8_device_Release 000000000034F960 decreasing refcount to 0.
and the entry of each method, e.g.
    0024:trace:d3d8:d3d8_device_DeleteVertexShader iface 000000000034F960, shader 0xf0000001.
An object's first reference, the one its creation hands out, is not traced; but every
texture holds a reference to its device and the device one to the Direct3D object, so an
object never released still shows, as a device or Direct3D object that never reaches zero.
"""

import re

REFCOUNT = re.compile(
    r":trace:d3d8:(\w+?)_(?:AddRef|Release|incref|decref) ([0-9A-Fa-f]+) "
    r"(?:increasing|decreasing) refcount to (\d+)\."
)
METHOD = re.compile(r":trace:d3d8:(\w+) iface ")


class Trace:
    def __init__(self, log_path, start=0, end=None):
        """The trace in the log's bytes from start to end (the end of the log when None):
        what the program called between two moments whose log sizes were noted."""
        self.last_count = {}  # (kind, address) -> the last reference count traced
        self.zeroes = {}  # kind -> how often an object of that kind reached zero
        self.methods = {}  # method -> calls
        with open(log_path, "rb") as log:
            log.seek(start)
            text = log.read(-1 if end is None else end - start)
            for line in text.decode("utf-8", errors="replace").splitlines():
                counted = REFCOUNT.search(line)
                if counted:
                    kind, address, count = (
                        counted.group(1),
                        counted.group(2),
                        int(counted.group(3)),
                    )
                    self.last_count[(kind, address)] = count
                    if count == 0:
                        self.zeroes[kind] = self.zeroes.get(kind, 0) + 1
                    continue
                called = METHOD.search(line)
                if called:
                    self.methods[called.group(1)] = self.methods.get(called.group(1), 0) + 1

    def calls(self, method):
        return self.methods.get(method, 0)

    def released_to_zero(self, kind):
        """How often an object of the kind ("d3d8_device", "d3d8_texture", "d3d8" for the
        Direct3D object) lost its last reference."""
        return self.zeroes.get(kind, 0)

    def still_referenced(self):
        """ "kind address: count" for each object whose last traced count is not zero."""
        return [
            "%s %s: %d" % (kind, address, count)
            for (kind, address), count in sorted(self.last_count.items())
            if count != 0
        ]
