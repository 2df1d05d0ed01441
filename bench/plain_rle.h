// The yardstick of the RLE benchmarks: an RLE8 and RLE4 decoder written the plain way, one
// pixel at a time, into a whole image.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The image, width x height pixels top row first, that the stream draws with the palette;
// what it does not draw stays 0.
std::vector<uint32_t> PlainRleDecode(std::span<const uint8_t> stream, uint32_t width,
                                     uint32_t height, bool fourBit,
                                     std::span<const uint32_t> palette);
