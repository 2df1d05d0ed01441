// Sample BMP files: headers and palettes by the test writer, pixels from a hash of their
// position and the seed.
#include "tests/support/sample_files.h"

namespace bmptest {
namespace {

// A well-mixed 32-bit value of three (the finaliser of MurmurHash3).
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    // The three odd multipliers differ, so swapping x and y changes the result, and the constant
    // added to b keeps three zeros from hashing to zero.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ c * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// The test pixels' values: a gradient along the row, so that runs of alike pixels occur,
// with noise in the low bits.
uint32_t SampleValue(uint32_t x, uint32_t y, uint32_t seed) {
    const uint32_t noise = Hash(x, y, seed);
    // Copies x + y into every byte: a sum of 18 gives 0x12121212, of which the mask below keeps
    // 0x10101010.
    const uint32_t gradient = (x + y) * 0x01010101u;
    // The upper half of each byte changes only every 16 pixels, while the lower half is all noise,
    // so 1-bit and 4-bit indices get no gradient. The last term reaches only 32-bit values.
    return (gradient & 0xF0F0F0F0u) ^ (noise & 0x0F0F0F0Fu) ^ (noise & 0x30000000u);
}

std::vector<uint32_t> SamplePalette(uint32_t entries, uint32_t seed) {
    std::vector<uint32_t> palette;
    for (uint32_t i = 0; i < entries; ++i) {
        // The entry count is hashed too, so palettes of different sizes differ under one seed.
        palette.push_back(Hash(i, entries, seed) & 0xFFFFFF);
    }
    return palette;
}

// Rows of encoded and absolute runs, bottom row first, each row's indices from the hash.
std::vector<uint8_t> SampleRleStream(uint32_t width, uint32_t height, bool fourBit,
                                     uint32_t seed, const RleExtras& extras) {
    std::vector<uint8_t> stream;
    const uint32_t indexMask = fourBit ? 0x0F : 0xFF;
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t x = 0;
        // `step` counts the pieces written, not pixels: a delta of (0, 0) leaves x where it was,
        // and only the new step gives another choice and lets the loop go on.
        for (uint32_t step = 0; x < width; ++step) {
            const uint32_t choice = Hash(step, y, seed);
            const uint32_t left = width - x;
            const uint32_t longest = extras.overlongRuns ? left + 8 : left;
            if (extras.deltas && choice % 29 == 0) {
                const uint32_t right = choice >> 8 & 0x07;
                const uint32_t up = choice >> 12 & 0x01;
                stream.insert(stream.end(),
                              {0, 2, static_cast<uint8_t>(right), static_cast<uint8_t>(up)});
                // An upward delta ends this row early. The line end below is still written, so the
                // stream's position climbs two rows while y counts one, and can pass the top edge.
                if (up != 0) {
                    break;
                }
                x += right;
            } else if (choice % 3 != 0 || longest < 3) {
                // From 1 to the smaller of `longest` and 40, so the count is never zero and fits
                // its byte.
                const uint32_t count = 1 + (choice >> 8) % (longest < 40 ? longest : 40);
                const uint32_t value = choice >> 16;
                stream.push_back(static_cast<uint8_t>(count));
                // With four bits, the byte holds two indices that the run alternates between, so
                // both halves are kept.
                stream.push_back(static_cast<uint8_t>(fourBit ? value : value & indexMask));
                x += count;
            } else {
                // From 3 to the smaller of `longest` and 60: with 3 left, the remainder by 1 is 0
                // and the count 3.
                const uint32_t count = 3 + (choice >> 8) % ((longest < 60 ? longest : 60) - 2);
                stream.push_back(0);
                stream.push_back(static_cast<uint8_t>(count));
                const uint32_t bytes = fourBit ? (count + 1) / 2 : count;
                for (uint32_t i = 0; i < bytes; ++i) {
                    // The inverted seed keeps the indices apart from the hashes that choose the
                    // runs.
                    stream.push_back(static_cast<uint8_t>(Hash(x + i, y, ~seed)));
                }
                // Absolute runs are padded to an even length: 5 four-bit pixels take 3 bytes and a
                // zero, 7 take 4 and none.
                if (bytes % 2 != 0) {
                    stream.push_back(0);
                }
                x += count;
            }
        }
        // The last row gets no line end; the end marker, if asked for, follows it directly.
        if (extras.lineEnds && y + 1 < height) {
            stream.insert(stream.end(), {0, 0});
        }
    }
    if (extras.endMarker) {
        stream.insert(stream.end(), {0, 1});
    }
    return stream;
}

} // namespace

uint64_t Fold(uint64_t into, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        // Takes the lowest byte first by shifting, so the result doesn't depend on the machine's
        // byte order. A 32-bit pixel also folds in four zero bytes, and leaving them out would
        // change every fingerprint.
        into = (into ^ (value >> (8 * i) & 0xFF)) * 0x100000001B3u;
    }
    return into;
}

uint64_t Fingerprint(uint32_t width, uint32_t height, std::span<const uint32_t> values) {
    // The size goes in first, so the same 16 values as 2x8 and as 4x4 differ.
    uint64_t fingerprint = Fold(Fold(0xCBF29CE484222325u, width), height);
    for (uint32_t value : values) {
        fingerprint = Fold(fingerprint, value);
    }
    return fingerprint;
}

std::vector<uint32_t> SampleValues(size_t count, uint32_t width, uint32_t bits, uint32_t seed) {
    // Shifting a 32-bit value by 32 is undefined, so full width has its own case; 4 bits give
    // 0x0F.
    const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    std::vector<uint32_t> values(count);
    for (size_t i = 0; i < count; ++i) {
        // Position 7 in a width of 5 is x 2, y 1. The width may be zero only when the count is.
        const auto x = static_cast<uint32_t>(i % width);
        const auto y = static_cast<uint32_t>(i / width);
        values[i] = SampleValue(x, y, seed) & mask;
    }
    return values;
}

BmpFile SampleFile(Layout layout, uint32_t width, uint32_t height, bool topDown, uint32_t seed,
                   const RleExtras& extras) {
    BmpFile file;
    file.width = static_cast<int32_t>(width);
    file.height = topDown ? -static_cast<int32_t>(height) : static_cast<int32_t>(height);
    const size_t count = size_t{width} * height;
    auto rows = [&](uint16_t bits) {
        file.bitsPerPixel = bits;
        file.pixelData = PackRows(width, bits, topDown, SampleValues(count, width, bits, seed));
    };
    auto palette = [&](uint16_t bits) {
        // One entry for each value the index can take, so no pixel points past the palette.
        file.palette = SamplePalette(1u << bits, seed);
        rows(bits);
    };
    switch (layout) {
    case Layout::Bgr24:
        rows(24);
        break;
    case Layout::Bgra32:
        rows(32);
        break;
    case Layout::Xrgb32:
        file.compression = BiBitfields;
        file.masks = Masks888;
        rows(32);
        break;
    case Layout::Rgb565:
        file.compression = BiBitfields;
        file.masks = Masks565;
        rows(16);
        break;
    case Layout::Rgb555:
        rows(16);
        break;
    case Layout::Argb4444:
        // The V4 header has room for the alpha mask; after a 40-byte header only red, green and
        // blue are written.
        file.headerSize = 108;
        file.compression = BiBitfields;
        file.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
        rows(16);
        break;
    case Layout::Palette8:
        palette(8);
        break;
    case Layout::Palette4:
        palette(4);
        break;
    case Layout::Palette1:
        palette(1);
        break;
    case Layout::Rle8:
    case Layout::Rle4: {
        const bool fourBit = layout == Layout::Rle4;
        // The runs are already in stored order and bypass PackRows, so `topDown` would change only
        // the height's sign here.
        file.bitsPerPixel = fourBit ? 4 : 8;
        file.compression = fourBit ? BiRle4 : BiRle8;
        file.palette = SamplePalette(1u << file.bitsPerPixel, seed);
        file.pixelData = SampleRleStream(width, height, fourBit, seed, extras);
        break;
    }
    }
    return file;
}

} // namespace bmptest
