// Decodes RLE8 and RLE4 streams. The stream's numbers only move a pen over the image, so a
// broken stream cannot reach outside it: pixels beyond the right edge are dropped, and
// decoding ends at the end-of-bitmap marker, above the top row or where the data runs out,
// whichever comes first. Every step consumes stream bytes, so decoding always ends.
#include "quarn/bmp/bmp_rle.h"

#include <algorithm>

namespace quarn::bmp {
namespace {

constexpr uint8_t kEndOfLine = 0;
constexpr uint8_t kEndOfBitmap = 1;
constexpr uint8_t kDelta = 2;

// Where the next pixel goes: `x` from the left, `y` in stored rows from the bottom.
class Pen {
public:
    Pen(const BmpFormat& format, Image& image) : format_(format), image_(image) {}

    bool PastTop() const { return y_ >= format_.height; }

    void Draw(uint32_t index) {
        if (x_ >= format_.width || PastTop()) {
            return;
        }
        const size_t at = size_t{format_.height - 1 - y_} * format_.width + x_;
        ++x_;
        image_.pixels[at] = format_.palette[index];
    }

    void NextRow() {
        x_ = 0;
        ++y_;
    }

    // Each step is at most 255, so neither coordinate can wrap.
    void Move(uint32_t right, uint32_t up) {
        x_ = std::min(format_.width, x_ + right);
        y_ += up;
    }

private:
    const BmpFormat& format_;
    Image& image_;
    uint32_t x_ = 0;
    uint32_t y_ = 0;
};

// Pixel `i` of a run: RLE4 packs two indices to a byte, the first in the high nibble.
uint32_t IndexInRun(uint8_t byte, uint32_t i, bool fourBit) {
    if (!fourBit) {
        return byte;
    }
    return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

} // namespace

void DecodeRle(const BmpFormat& format, std::span<const uint8_t> file, Image& image) {
    const auto stream = file.subspan(format.pixelOffset);
    const bool fourBit = format.encoding == PixelEncoding::Rle4;
    Pen pen(format, image);
    size_t at = 0;
    while (!pen.PastTop() && at + 2 <= stream.size()) {
        const uint8_t count = stream[at];
        const uint8_t value = stream[at + 1];
        at += 2;
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i) {
                pen.Draw(IndexInRun(value, i, fourBit));
            }
        } else if (value == kEndOfLine) {
            pen.NextRow();
        } else if (value == kEndOfBitmap) {
            return;
        } else if (value == kDelta) {
            if (at + 2 > stream.size()) {
                return;
            }
            pen.Move(stream[at], stream[at + 1]);
            at += 2;
        } else {
            // An absolute run of `value` indices, padded to an even number of bytes.
            const size_t bytes = fourBit ? (value + 1u) / 2 : value;
            for (uint32_t i = 0; i < value; ++i) {
                const size_t byteAt = at + (fourBit ? i / 2 : i);
                if (byteAt >= stream.size()) {
                    return;
                }
                pen.Draw(IndexInRun(stream[byteAt], i, fourBit));
            }
            at += bytes + bytes % 2;
        }
    }
}

} // namespace quarn::bmp
