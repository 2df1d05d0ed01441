"""What a Windows program or DLL says of itself in its PE headers: its processor, the
oldest Windows its headers claim, its imports and its exports. Python's standard library
only, so the check runs wherever the cross build does.
"""

import struct

MACHINES = {0x14C: "x86", 0x8664: "x64"}
PE32, PE32_PLUS = 0x10B, 0x20B
EXPORT_DIRECTORY, IMPORT_DIRECTORY, DELAY_IMPORT_DIRECTORY = 0, 1, 13


class PeFile:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        (pe_offset,) = self._unpack("<I", 0x3C)
        if self.data[:2] != b"MZ" or self.data[pe_offset : pe_offset + 4] != b"PE\0\0":
            raise ValueError("%s is not a PE file" % path)
        coff = pe_offset + 4
        machine, sections, _, _, self.symbol_count, optional_size, _ = self._unpack("<HHIIIHH", coff)
        self.machine = MACHINES.get(machine, hex(machine))
        optional = coff + 20
        (magic,) = self._unpack("<H", optional)
        if magic not in (PE32, PE32_PLUS):
            raise ValueError("%s has an optional header of kind %#x" % (path, magic))
        self.os_version = self._unpack("<HH", optional + 40)
        self.subsystem_version = self._unpack("<HH", optional + 48)
        (self.subsystem,) = self._unpack("<H", optional + 68)
        directories = optional + (96 if magic == PE32 else 112)
        (count,) = self._unpack("<I", directories - 4)
        self._directories = [self._unpack("<II", directories + 8 * i) for i in range(count)]
        self._thunk = ("<I", 4, 1 << 31) if magic == PE32 else ("<Q", 8, 1 << 63)
        table = optional + optional_size
        self._sections = [self._unpack("<IIII", table + 40 * i + 8) for i in range(sections)]

    def _unpack(self, layout, offset):
        return struct.unpack_from(layout, self.data, offset)

    def _offset(self, rva):
        """The file offset of a relative virtual address."""
        for virtual_size, address, raw_size, raw_offset in self._sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw_offset + rva - address
        raise ValueError("address %#x lies in no section" % rva)

    def _string(self, rva):
        start = self._offset(rva)
        return self.data[start : self.data.index(b"\0", start)].decode("ascii")

    def _directory(self, index):
        return self._directories[index] if index < len(self._directories) else (0, 0)

    def has_delay_imports(self):
        return self._directory(DELAY_IMPORT_DIRECTORY)[0] != 0

    def imports(self):
        """{dll name in lower case: [function name, or "#ordinal"]} in the file's order."""
        result = {}
        rva, _ = self._directory(IMPORT_DIRECTORY)
        layout, step, by_ordinal = self._thunk
        while rva:
            lookup, _, _, name, first_thunk = self._unpack("<IIIII", self._offset(rva))
            if name == 0:
                break
            functions = result.setdefault(self._string(name).lower(), [])
            thunk = self._offset(lookup or first_thunk)
            while True:
                (entry,) = self._unpack(layout, thunk)
                if entry == 0:
                    break
                functions.append("#%d" % (entry & 0xFFFF) if entry & by_ordinal else self._string(entry + 2))
                thunk += step
            rva += 20
        return result

    def exports(self):
        """The names the file exports."""
        rva, _ = self._directory(EXPORT_DIRECTORY)
        if rva == 0:
            return []
        names, table = self._unpack("<II", self._offset(rva) + 24)[0], self._unpack("<I", self._offset(rva) + 32)[0]
        return [self._string(self._unpack("<I", self._offset(table) + 4 * i)[0]) for i in range(names)]
