// Decodes RLE8 and RLE4 streams. The stream's numbers only move a pen over the image, so a
// broken stream cannot reach outside it: pixels beyond the right edge are dropped, and
// decoding ends at the end-of-bitmap marker, above the top row or where the data runs out,
// whichever comes first. Every step consumes stream bytes, so decoding always ends.
#include "quarn/bmp/bmp_rle.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quarn::bmp {
namespace {

constexpr uint8_t EndOfLine = 0;
constexpr uint8_t EndOfBitmap = 1;
constexpr uint8_t Delta = 2;
// The longest step of a stream: an absolute run of 255 indices of 8 bits, padded.
constexpr size_t LongestStep = 2 + 255 + 1;
static_assert(LongestStep <= ByteSource::LongestPiece);

// Clear pixels are transparent black, 0x00000000: all zero bits, so they are cleared in
// bulk, one memset, where a fill of 32-bit values stays a loop of its own in a build
// instrumented for coverage, such as the fuzzer's.
void ClearPixels(uint32_t* first, uint32_t* last) {
    std::memset(first, 0, size_t(last - first) * sizeof *first);
}

// Where the next pixel goes: `x` from the left, `y` in stored rows from the bottom. The
// pen only moves right within a row and up from row to row, so each pixel is written
// once: drawn, or cleared when the pen passes it by, or when it leaves the row, or jumps
// over whole rows, which it hands on clear.
class Pen {
public:
    Pen(const BmpFormat& format, RowSink& sink) : format_(format), sink_(sink) {}

    bool PastTop() const { return y_ >= format_.height; }

    // Where the next `count` pixels go, as many of them as fit before the right edge
    // (`fitting`, of the `room` there is); the pen moves past them.
    uint32_t* Take(uint32_t count, uint32_t& fitting, uint32_t& room) {
        uint32_t* const row = Row();
        if (written_ < x_) {
            ClearPixels(row + written_, row + x_);
        }
        room = format_.width - x_;
        fitting = std::min(count, room);
        uint32_t* const at = row + x_;
        x_ += fitting;
        written_ = x_;
        return at;
    }

    void NextRow() {
        Leave(1);
        x_ = 0;
    }

    // Each step is at most 255, so neither coordinate can wrap.
    void Move(uint32_t right, uint32_t up) {
        Leave(up);
        x_ = std::min(format_.width, x_ + right);
    }

    // Hands on the pen's row and every row above it.
    void Finish() { Leave(format_.height); }

private:
    uint32_t* Row() {
        if (row_ == nullptr) {
            row_ = sink_.BeginRow(format_.height - 1 - y_);
            written_ = 0;
        }
        return row_;
    }

    // Moves the pen `up` rows, handing on each row it leaves with the rest of it clear.
    void Leave(uint32_t up) {
        for (uint32_t i = 0; i < up && !PastTop(); ++i, ++y_) {
            uint32_t* const row = Row();
            ClearPixels(row + written_, row + format_.width);
            sink_.EndRow(format_.height - 1 - y_);
            row_ = nullptr;
        }
    }

    const BmpFormat& format_;
    RowSink& sink_;
    uint32_t* row_ = nullptr;
    uint32_t written_ = 0; // pixels of the row from the left that hold their colour
    uint32_t x_ = 0;
    uint32_t y_ = 0;
};

// An encoded run: `count` pixels of `first` and `second` in turn. Where the row has room,
// it is written four pixels at a time, the last four perhaps beyond the run: the pen
// writes those pixels again later, as it writes every pixel to its right.
inline void DrawRun(Pen& pen, uint32_t count, uint32_t first, uint32_t second) {
    uint32_t fitting = 0;
    uint32_t room = 0;
    uint32_t* const pixels = pen.Take(count, fitting, room);
    if (room < (fitting + 3) / 4 * 4) {
        for (uint32_t i = 0; i < fitting; ++i) {
            pixels[i] = i % 2 == 0 ? first : second;
        }
        return;
    }
    for (uint32_t i = 0; i < fitting; i += 4) {
        pixels[i] = first;
        pixels[i + 1] = second;
        pixels[i + 2] = first;
        pixels[i + 3] = second;
    }
}

// An absolute run of `count` indices, two to a byte at 4 bits, the high nibble first.
template <bool fourBit>
void DrawIndices(Pen& pen, const uint8_t* indices, uint32_t count,
                 const std::array<uint32_t, 256>& palette) {
    uint32_t fitting = 0;
    uint32_t room = 0;
    uint32_t* const pixels = pen.Take(count, fitting, room);
    if constexpr (!fourBit) {
        for (uint32_t i = 0; i < fitting; ++i) {
            pixels[i] = palette[indices[i]];
        }
    } else {
        uint32_t i = 0;
        for (; i + 1 < fitting; i += 2) {
            pixels[i] = palette[indices[i / 2] >> 4];
            pixels[i + 1] = palette[indices[i / 2] & 0x0F];
        }
        if (i < fitting) {
            pixels[i] = palette[indices[i / 2] >> 4];
        }
    }
}

// The stream from the format's pixel offset to the end of the file, step by step, through
// windows of the source that always hold a whole step unless they reach the end of the
// file. False with the source's reason when it cannot be read.
template <bool fourBit>
bool DrawStream(ByteSource& source, const BmpFormat& format, Pen& pen, std::string& reason) {
    const auto& palette = format.palette;
    const size_t fileSize = source.Size();
    const size_t windowBytes = std::max(source.Capacity(), LongestStep);
    size_t windowAt = format.pixelOffset; // the file offset of the window's first byte
    std::span<const uint8_t> window;
    if (!source.Read(windowAt, windowBytes, window, reason)) {
        return false;
    }
    const uint8_t* stream = window.data();
    size_t size = window.size();
    size_t at = 0;
    while (!pen.PastTop()) {
        if (windowAt + size < fileSize && size - at < LongestStep) {
            windowAt += at;
            at = 0;
            if (!source.Read(windowAt, windowBytes, window, reason)) {
                return false;
            }
            stream = window.data();
            size = window.size();
        }
        if (at + 2 > size) {
            break;
        }
        const uint8_t count = stream[at];
        const uint8_t value = stream[at + 1];
        at += 2;
        if (count > 0) {
            // RLE4 alternates the byte's two indices, the high one first.
            DrawRun(pen, count, palette[fourBit ? value >> 4 : value],
                    palette[fourBit ? value & 0x0F : value]);
        } else if (value == EndOfLine) {
            pen.NextRow();
        } else if (value == EndOfBitmap) {
            break;
        } else if (value == Delta) {
            if (at + 2 > size) {
                break;
            }
            pen.Move(stream[at], stream[at + 1]);
            at += 2;
        } else {
            // An absolute run of `value` indices, padded to an even number of bytes; a
            // stream that ends inside it draws what it holds.
            const size_t bytes = fourBit ? (value + 1u) / 2 : value;
            const size_t held = std::min(bytes, size - at);
            const size_t drawn = fourBit ? std::min<size_t>(value, 2 * held) : held;
            DrawIndices<fourBit>(pen, stream + at, static_cast<uint32_t>(drawn), palette);
            if (held < bytes) {
                break;
            }
            at += bytes + bytes % 2;
        }
    }
    return true;
}

} // namespace

bool DecodeRle(ByteSource& source, const BmpFormat& format, RowSink& sink,
               std::string& reason) {
    Pen pen(format, sink);
    const bool drawn = format.encoding == PixelEncoding::Rle4
                           ? DrawStream<true>(source, format, pen, reason)
                           : DrawStream<false>(source, format, pen, reason);
    if (drawn) {
        pen.Finish();
    }
    return drawn;
}

} // namespace quarn::bmp
