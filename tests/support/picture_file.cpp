// Writes a picture as the simplest BMP that keeps every channel: 32 bits, uncompressed.
#include "tests/support/picture_file.h"

#include "tests/support/bmp_writer.h"

namespace bmptest {

std::vector<uint8_t> PictureFile(uint32_t width, const std::vector<uint32_t>& pixels) {
    BmpFile file;
    file.width = static_cast<int32_t>(width);
    file.height = static_cast<int32_t>(pixels.size() / width);
    file.bitsPerPixel = 32;
    file.pixelData = PackRows(width, 32, false, pixels);
    return WriteBmp(file);
}

} // namespace bmptest
