"""What a Windows program or DLL says of itself in its PE headers: its processor, the
oldest Windows its headers claim, its imports, its exports and its version resource.
Python's standard library only, so the check runs wherever the cross build does.
"""

import struct

MACHINES = {0x14C: "x86", 0x8664: "x64"}
PE32, PE32_PLUS = 0x10B, 0x20B
EXPORT_DIRECTORY, IMPORT_DIRECTORY, RESOURCE_DIRECTORY, DELAY_IMPORT_DIRECTORY = 0, 1, 2, 13
RT_VERSION = 16
FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD
FILE_TYPES = {1: "application", 2: "DLL"}


class PeFile:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        (pe_offset,) = self._unpack("<I", 0x3C)
        if self.data[:2] != b"MZ" or self.data[pe_offset : pe_offset + 4] != b"PE\0\0":
            raise ValueError("%s is not a PE file" % path)
        coff = pe_offset + 4
        machine, sections, _, _, self.symbol_count, optional_size, _ = self._unpack(
            "<HHIIIHH", coff
        )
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
                functions.append(
                    "#%d" % (entry & 0xFFFF) if entry & by_ordinal else self._string(entry + 2)
                )
                thunk += step
            rva += 20
        return result

    def exports(self):
        """The names the file exports."""
        rva, _ = self._directory(EXPORT_DIRECTORY)
        if rva == 0:
            return []
        names, table = (
            self._unpack("<II", self._offset(rva) + 24)[0],
            self._unpack("<I", self._offset(rva) + 32)[0],
        )
        return [
            self._string(self._unpack("<I", self._offset(table) + 4 * i)[0])
            for i in range(names)
        ]

    def _resource(self, kind):
        """The bytes of the first resource of the kind (its first name, first language), or
        None. The resource tree's offsets count from the start of its directory."""
        root, _ = self._directory(RESOURCE_DIRECTORY)
        if root == 0:
            return None
        base = self._offset(root)
        entry = None
        for level in range(3):  # kind, then name, then language
            table = base + (entry & 0x7FFFFFFF if level else 0)
            named, numbered = self._unpack("<HH", table + 12)
            entries = [self._unpack("<II", table + 16 + 8 * i) for i in range(named + numbered)]
            if level == 0:
                entries = [e for e in entries if e[0] == kind]
            if not entries:
                return None
            entry = entries[0][1]
        data_rva, size = self._unpack("<II", base + entry)
        start = self._offset(data_rva)
        return self.data[start : start + size]

    def version(self):
        """The version resource as {"file": (major, minor, patch, build), "product": ...,
        "type": "application" or "DLL", "strings": {name: value}}, or None without one."""
        data = self._resource(RT_VERSION)
        if data is None:
            return None
        key, value, children = _version_block(data, 0)
        if (
            key != "VS_VERSION_INFO"
            or struct.unpack_from("<I", value)[0] != FIXED_FILE_INFO_SIGNATURE
        ):
            raise ValueError("the version resource starts with %r" % key)
        file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", value, 8)
        (file_type,) = struct.unpack_from("<I", value, 36)
        strings = {}
        for key, _, tables in children:
            if key == "StringFileInfo":
                for _, _, entries in tables:
                    strings.update(
                        (name, text.decode("utf-16-le").rstrip("\0"))
                        for name, text, _ in entries
                    )
        return {
            "file": (file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16, file_ls & 0xFFFF),
            "product": (
                product_ms >> 16,
                product_ms & 0xFFFF,
                product_ls >> 16,
                product_ls & 0xFFFF,
            ),
            "type": FILE_TYPES.get(file_type, hex(file_type)),
            "strings": strings,
        }


def _aligned(offset):
    return (offset + 3) & ~3


def _version_block(data, offset):
    """One block of a version resource at offset: (key, value bytes, [child blocks]). Each
    block is its length, its value's length (in words for text, type 1), its type, its key
    in UTF-16 and then, each from a 4-byte boundary, its value and its children."""
    length, value_length, text = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while data[key_end : key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6 : key_end].decode("utf-16-le")
    value_start = _aligned(key_end + 2)
    value_end = value_start + value_length * (2 if text else 1)
    children = []
    child = _aligned(value_end)
    while child < end:
        block = _version_block(data, child)
        children.append(block)
        child = _aligned(child + struct.unpack_from("<H", data, child)[0])
    return key, data[value_start:value_end], children
