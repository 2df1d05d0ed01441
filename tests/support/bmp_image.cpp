// DecodeBmp: the BMP reader's rows gathered into a whole image in memory.
#include "tests/support/bmp_image.h"

#include "quarn/bmp/bmp_reader.h"

#include <utility>

namespace bmptest {
namespace {

// The rows of a whole image in memory.
class ImageRows final : public quarn::RowSink {
public:
    explicit ImageRows(Image& image) : m_image(image) {}

    uint32_t* BeginRow(uint32_t y) override {
        // Widened before multiplying: where size_t has 64 bits, row 70000 of an image 70000 wide
        // starts at 4,900,000,000, which 32 bits would wrap.
        return m_image.pixels.data() + size_t{y} * m_image.width;
    }
    void EndRow(uint32_t) override {}
    // Covers the whole buffer, not just the last row; colours stay: 0x00123456 becomes 0xFF123456.
    void MakeOpaque() override {
        for (uint32_t& argb : m_image.pixels) {
            argb |= 0xFF000000u;
        }
    }

private:
    Image& m_image;
};

} // namespace

bool DecodeBmp(quarn::ByteSource& source, Image& image, std::string& reason) {
    // Emptied first, so that both failure returns below leave no earlier image behind.
    image = Image{};
    quarn::BmpReader reader(source);
    if (!reader.ReadHeaders(reason)) {
        return false;
    }
    Image decoded;
    decoded.width = reader.Width();
    decoded.height = reader.Height();
    decoded.pixels = Pixels::Unset(size_t{decoded.width} * decoded.height);
    // Holds `decoded` by reference, so its width and pixels must be set before rows are read.
    ImageRows rows(decoded);
    if (!reader.ReadRows(rows, reason)) {
        return false;
    }
    // Handed over only after ReadRows succeeds; a partial decode is dropped with the local.
    image = std::move(decoded);
    return true;
}

bool DecodeBmp(std::span<const uint8_t> file, Image& image, std::string& reason) {
    quarn::SpanSource source(file);
    return DecodeBmp(source, image, reason);
}

} // namespace bmptest
