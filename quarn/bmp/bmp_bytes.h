// Little-endian loads from a file's bytes. Callers check that the bytes are there first:
// these only assemble the value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quarn::bmp {

inline uint16_t LoadLe16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline uint32_t LoadLe32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

} // namespace quarn::bmp
