// A plain RLE decoder: a pen over the image, moved by each escape and run of the stream.
#include "bench/plain_rle.h"

// Reads the stream as byte pairs: a non-zero count repeats its value, while a zero count turns the
// second byte into an escape. Every pixel goes through draw, which skips those outside the image
// but still advances x, so an overlong run never wraps into the next row. A stream that stops
// short ends the loop, and the image keeps what was drawn so far.
std::vector<uint32_t> PlainRleDecode(std::span<const uint8_t> stream, uint32_t width,
                                     uint32_t height, bool fourBit,
                                     std::span<const uint32_t> palette) {
    std::vector<uint32_t> image(size_t{width} * height, 0);
    uint32_t x = 0;
    uint32_t y = 0; // stored rows, from the bottom
    auto draw = [&](uint32_t index) {
        if (x < width && y < height) {
            // The stream's row 0 lands in the last image row, height - 1.
            image[size_t{height - 1 - y} * width + x] = palette[index];
        }
        ++x;
    };
    size_t at = 0;
    while (at + 2 <= stream.size() && y < height) {
        const uint8_t count = stream[at++];
        const uint8_t value = stream[at++];
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i) {
                draw(fourBit ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            }
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (at + 2 > stream.size()) {
                break;
            }
            x += stream[at++];
            y += stream[at++];
        } else {
            const size_t bytes = fourBit ? (value + 1u) / 2 : value;
            if (at + bytes > stream.size()) {
                break;
            }
            for (uint32_t i = 0; i < value; ++i) {
                const uint8_t byte = stream[at + (fourBit ? i / 2 : i)];
                draw(fourBit ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte);
            }
            // Literal pixels are padded to an even byte count: five RLE4 pixels fill 3 bytes, so
            // at moves by 4.
            at += bytes + bytes % 2;
        }
    }
    return image;
}
