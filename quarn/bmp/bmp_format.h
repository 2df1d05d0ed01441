// What the headers of a BMP file say, checked against the file and the reader's limits.
// Everything the pixel decoders read or size comes from here, so that no decoder meets a
// number it has to check itself.
#pragma once

#include "quarn/bmp/bmp_channel_masks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quarn {

// The largest image accepted. Direct3D 8 adapters take at most 2048 to 8192 texels a side,
// and the texture manager resamples a larger image down to what the adapter takes, so a
// side of 8192 loses nothing a texture could show. The pixel limit caps what one file can
// make the reader allocate at 64 MiB (4096 x 4096 pixels of 4 bytes), checked before any
// allocation; a file that claims more is refused, whatever its pixel data holds.
inline constexpr uint32_t MaxImageSide = 8192;
inline constexpr uint32_t MaxImagePixels = 4096 * 4096;

} // namespace quarn

namespace quarn::bmp {

enum class PixelEncoding { Indexed, Masked, Rle8, Rle4 };

inline bool IsRle(PixelEncoding encoding) {
    return encoding == PixelEncoding::Rle8 || encoding == PixelEncoding::Rle4;
}

struct BmpFormat {
    uint32_t width = 0;
    uint32_t height = 0;
    bool topDown = false;
    uint32_t bitsPerPixel = 0;
    PixelEncoding encoding = PixelEncoding::Indexed;
    // Indexed and RLE: the colour of every index that a pixel of up to 8 bits can hold, as
    // 0xFFRRGGBB. Indices beyond the file's colour table are opaque black, as Windows shows
    // them, so every index has a colour.
    std::array<uint32_t, 256> palette{};
    // Masked: the channels of a pixel value.
    ChannelMasks channels;
    // Where the pixel data starts; always inside the file.
    size_t pixelOffset = 0;
    // Uncompressed: bytes from one stored row to the next. The file holds every row, the
    // last one perhaps without its padding.
    size_t rowStride = 0;
};

// Where the headers, masks and palette end at the furthest: the file header, a V5 info
// header, three masks and 256 palette entries.
inline constexpr size_t HeadBytes = 14 + 124 + 12 + 256 * 4;

// Reads and checks the file and info headers, the masks and the palette from `head`, the
// first HeadBytes of the file of `fileSize` bytes (all of it when it is shorter). False
// with a reason when the file is not a BMP that the reader can decode within its limits.
bool ReadBmpFormat(std::span<const uint8_t> head, size_t fileSize, BmpFormat& format,
                   std::string& reason);

} // namespace quarn::bmp
