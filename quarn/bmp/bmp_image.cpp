// DecodeBmp: the reader's rows into a whole image in memory, for the reader's tests, its
// fuzzer and its benchmarks; the engine itself decodes into textures.
#include "quarn/bmp/bmp_reader.h"

#include <utility>

namespace quarn {
namespace {

// The rows of a whole image in memory.
class ImageRows final : public RowSink {
public:
    explicit ImageRows(Image& image) : m_image(image) {}

    uint32_t* BeginRow(uint32_t y) override {
        return m_image.pixels.data() + size_t{y} * m_image.width;
    }
    void EndRow(uint32_t) override {}
    void MakeOpaque() override {
        for (uint32_t& argb : m_image.pixels) {
            argb |= 0xFF000000u;
        }
    }

private:
    Image& m_image;
};

} // namespace

bool DecodeBmp(ByteSource& source, Image& image, std::string& reason) {
    image = Image{};
    BmpReader reader(source);
    if (!reader.ReadHeaders(reason)) {
        return false;
    }
    Image decoded;
    decoded.width = reader.Width();
    decoded.height = reader.Height();
    decoded.pixels = Pixels::Unset(size_t{decoded.width} * decoded.height);
    ImageRows rows(decoded);
    if (!reader.ReadRows(rows, reason)) {
        return false;
    }
    image = std::move(decoded);
    return true;
}

bool DecodeBmp(std::span<const uint8_t> file, Image& image, std::string& reason) {
    SpanSource source(file);
    return DecodeBmp(source, image, reason);
}

} // namespace quarn
