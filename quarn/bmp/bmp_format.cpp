// Reads the headers of a BMP file and checks each size, offset and count against the file's
// size and the reader's limits, in the order the file presents them. Every byte read lies
// below a bound checked first against the file's size, and the headers and palette all lie
// within HeadBytes, so the first HeadBytes of the file (or all of a shorter one) are all
// that is read.
#include "quarn/bmp/bmp_format.h"

#include "quarn/bmp/bmp_bytes.h"
#include "quarn/core/joined_text.h"

#include <algorithm>

namespace quarn::bmp {
namespace {

// A BMP starts with a 14-byte file header, and the info header follows at once. Of the file
// header, this reader uses the two signature bytes and the pixel offset at bytes 10 to 13.
constexpr size_t FileHeaderSize = 14;
constexpr size_t PixelOffsetField = 10;
constexpr size_t InfoHeaderAt = FileHeaderSize;

// The info header's first field is its own size, which also tells the versions apart. The 12-byte
// one has 16-bit dimensions, no compression field and 3-byte palette entries; the longer ones
// share the layout of their first 40 bytes.
constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t V4HeaderSize = 108;
constexpr uint32_t V5HeaderSize = 124;

constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiRle8 = 1;
constexpr uint32_t BiRle4 = 2;
constexpr uint32_t BiBitfields = 3;

// What an index beyond the colour table shows. Windows' loaders, and the well-kept open
// readers, display a file whose indices run past its table with those pixels black.
constexpr uint32_t OpaqueBlack = 0xFF000000;

// The info header fields that decoding uses, whichever of the four sizes the file has.
struct InfoHeader {
    // The defaults count: a 12-byte header sets neither compression nor colorsUsed, so it reads as
    // uncompressed with a full palette.
    uint32_t size = 0;
    // 64 bits hold both the unsigned 16-bit and the signed 32-bit forms, and let the height be
    // negated and the sides multiplied without overflow.
    int64_t width = 0;
    int64_t height = 0;
    uint32_t planes = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t compression = BiRgb;
    uint32_t colorsUsed = 0;
    std::array<uint32_t, 4> masks{}; // V4 and V5 only
};

// Joins the pieces into the reason and returns false in every case, so a failed check can be a
// single return statement.
bool Refuse(std::string& reason, std::initializer_list<TextPiece> pieces) {
    reason = JoinText(pieces);
    return false;
}

bool ReadInfoHeader(std::span<const uint8_t> file, size_t fileSize, InfoHeader& header,
                    std::string& reason) {
    // These 18 bytes cover the signature, the pixel offset field and the info header's size field,
    // so LocatePixels can load the offset without a check of its own.
    if (fileSize < InfoHeaderAt + 4) {
        return Refuse(reason, {"file is ", fileSize, " bytes, too short for a BMP header"});
    }
    if (file[0] != 'B' || file[1] != 'M') {
        return Refuse(reason, {"no BM signature: not a BMP file"});
    }
    header.size = LoadLe32(file, InfoHeaderAt);
    if (header.size != CoreHeaderSize && header.size != InfoHeaderSize &&
        header.size != V4HeaderSize && header.size != V5HeaderSize) {
        return Refuse(reason, {"unsupported info header size ", header.size,
                               " (12, 40, 108 and 124 are read)"});
    }
    // The size is one of four small values by now, so the sum is at most 138. Past this check,
    // each fixed field of the header can be loaded.
    if (InfoHeaderAt + header.size > fileSize) {
        return Refuse(reason,
                      {"the ", header.size, "-byte info header runs past the end of the ",
                       fileSize, "-byte file"});
    }
    const size_t at = InfoHeaderAt + 4;
    if (header.size == CoreHeaderSize) {
        // Unsigned here, so an image with a 12-byte header is never top-down.
        header.width = LoadLe16(file, at);
        header.height = LoadLe16(file, at + 2);
        header.planes = LoadLe16(file, at + 4);
        header.bitsPerPixel = LoadLe16(file, at + 6);
        return true;
    }
    // The casts restore the sign: a negative height marks rows stored from the top down, while a
    // negative width is refused in CheckDimensions.
    header.width = static_cast<int32_t>(LoadLe32(file, at));
    header.height = static_cast<int32_t>(LoadLe32(file, at + 4));
    header.planes = LoadLe16(file, at + 8);
    header.bitsPerPixel = LoadLe16(file, at + 10);
    header.compression = LoadLe32(file, at + 12);
    header.colorsUsed = LoadLe32(file, at + 28);
    if (header.size >= V4HeaderSize) {
        for (size_t i = 0; i < header.masks.size(); ++i) {
            // The masks start at byte 54, in the order red, green, blue, alpha.
            header.masks[i] = LoadLe32(file, at + 36 + 4 * i);
        }
    }
    return true;
}

bool IsReadableDepth(const InfoHeader& header) {
    switch (header.bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 24:
        return true;
    case 16:
    case 32:
        // A 12-byte header allows only 1, 4, 8 and 24 bits.
        return header.size != CoreHeaderSize;
    default:
        return false;
    }
}

// Sets the depth and the encoding. It has to run before CheckDimensions, which asks whether the
// encoding is RLE. After a refusal the format may be partly filled.
bool ChooseEncoding(const InfoHeader& header, BmpFormat& format, std::string& reason) {
    const uint32_t bits = header.bitsPerPixel;
    if (header.planes != 1) {
        return Refuse(reason, {"planes is ", header.planes, ", not 1"});
    }
    if (!IsReadableDepth(header)) {
        return Refuse(reason, {"unsupported bit depth ", bits, " with a ", header.size,
                               "-byte info header"});
    }
    format.bitsPerPixel = bits;
    switch (header.compression) {
    case BiRgb:
        // Up to 8 bits a pixel is a palette index; at 16, 24 and 32 bits it carries its colour
        // channels itself.
        format.encoding = bits <= 8 ? PixelEncoding::Indexed : PixelEncoding::Masked;
        return true;
    case BiRle8:
    case BiRle4: {
        const uint32_t rleBits = header.compression == BiRle8 ? 8 : 4;
        format.encoding = rleBits == 8 ? PixelEncoding::Rle8 : PixelEncoding::Rle4;
        if (bits != rleBits) {
            return Refuse(reason, {"RLE", rleBits, " compression needs ", rleBits,
                                   " bits per pixel, not ", bits});
        }
        return true;
    }
    case BiBitfields:
        format.encoding = PixelEncoding::Masked;
        if (bits != 16 && bits != 32) {
            return Refuse(reason,
                          {"bitfields compression needs 16 or 32 bits per pixel, not ", bits});
        }
        return true;
    default:
        return Refuse(reason, {"unsupported compression ", header.compression,
                               " (uncompressed, RLE8, RLE4 and bitfields are read)"});
    }
}

bool CheckDimensions(const InfoHeader& header, BmpFormat& format, std::string& reason) {
    if (header.width <= 0) {
        return Refuse(reason, {"width ", header.width, " is not positive"});
    }
    if (header.height == 0) {
        return Refuse(reason, {"height is zero"});
    }
    const bool topDown = header.height < 0;
    // Done in 64 bits, so even the lowest 32-bit height, -2147483648, has a positive counterpart.
    // A stored height of -480 gives topDown and 480 rows.
    const int64_t height = topDown ? -header.height : header.height;
    if (header.width > MaxImageSide || height > MaxImageSide) {
        return Refuse(reason,
                      {header.width, " x ", height, " image is larger than the side limit of ",
                       MaxImageSide, " pixels"});
    }
    if (header.width * height > MaxImagePixels) {
        return Refuse(reason,
                      {header.width, " x ", height, " image is larger than the limit of ",
                       MaxImagePixels, " pixels"});
    }
    if (topDown && IsRle(format.encoding)) {
        return Refuse(reason, {"RLE-compressed rows cannot be top-down"});
    }
    format.width = static_cast<uint32_t>(header.width);
    format.height = static_cast<uint32_t>(height);
    format.topDown = topDown;
    return true;
}

// The masks of a masked pixel: BI_RGB has fixed ones; BI_BITFIELDS gives them inside a V4 or
// V5 header, or in three values after a 40-byte header. `headersEnd` moves past the latter.
bool ReadMasks(std::span<const uint8_t> file, size_t fileSize, const InfoHeader& header,
               BmpFormat& format, size_t& headersEnd, std::string& reason) {
    // Alpha stays 0 when three masks follow a 40-byte header, so such an image has no alpha
    // channel and its pixels come out opaque.
    std::array<uint32_t, 4> masks{};
    if (header.compression != BiBitfields) {
        switch (format.bitsPerPixel) {
        case 16:
            masks = {0x7C00, 0x03E0, 0x001F, 0};
            break;
        case 24:
            masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
            break;
        // Only 32 bits gets here, as a masked pixel has 16, 24 or 32. Its top byte is taken as
        // alpha.
        default:
            masks = {0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
            break;
        }
    } else if (header.size == InfoHeaderSize) {
        if (headersEnd + 12 > fileSize) {
            return Refuse(reason,
                          {"bitfields masks run past the end of the ", fileSize, "-byte file"});
        }
        for (size_t i = 0; i < 3; ++i) {
            masks[i] = LoadLe32(file, headersEnd + 4 * i);
        }
        // With the end moved from 54 to 66, LocatePixels refuses a pixel offset that points into
        // the masks.
        headersEnd += 12;
    } else {
        masks = header.masks;
    }
    // Masks from the file can hold any value, so a zero colour mask, a split one or an overlap is
    // refused here.
    return MakeChannelMasks(masks, format.bitsPerPixel, format.channels, reason);
}

// The palette of an image of up to 8 bits. Above 8 bits a colour table may follow the
// headers, but only as a hint for palette displays: it is skipped unread.
bool ReadPalette(std::span<const uint8_t> file, size_t fileSize, const InfoHeader& header,
                 BmpFormat& format, size_t& headersEnd, std::string& reason) {
    if (format.bitsPerPixel > 8) {
        return true;
    }
    const uint32_t capacity = 1u << format.bitsPerPixel;
    const bool core = header.size == CoreHeaderSize;
    // A 12-byte header has no colour count, and a count of 0 in the others stands for the full
    // table: 2, 16 or 256 entries.
    const uint32_t count = core || header.colorsUsed == 0 ? capacity : header.colorsUsed;
    if (count > capacity) {
        return Refuse(reason, {"palette of ", count, " colours is more than ", capacity,
                               " for ", format.bitsPerPixel, "-bit pixels"});
    }
    // The longer headers' entries have a fourth byte, which is skipped: each palette colour is
    // made opaque.
    const size_t entrySize = core ? 3 : 4;
    if (headersEnd + count * entrySize > fileSize) {
        return Refuse(reason, {"palette of ", count, " colours runs past the end of the ",
                               fileSize, "-byte file"});
    }
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = headersEnd + i * entrySize;
        // Entries are stored blue, green, red: the bytes 10 20 30 in hexadecimal become
        // 0xFF302010.
        format.palette[i] =
            0xFF000000u | uint32_t{file[at + 2]} << 16 | uint32_t{file[at + 1]} << 8 | file[at];
    }
    // An 8-bit image with 16 colours gets entries 16 and up filled, so the decoder can look up an
    // index without comparing it with the count.
    std::fill(format.palette.begin() + count, format.palette.end(), OpaqueBlack);
    headersEnd += count * entrySize;
    return true;
}

bool LocatePixels(std::span<const uint8_t> file, size_t fileSize, size_t headersEnd,
                  BmpFormat& format, std::string& reason) {
    const size_t offset = LoadLe32(file, PixelOffsetField);
    // Past this check fileSize - offset is at least 1 and cannot wrap below.
    if (offset >= fileSize) {
        return Refuse(reason, {"pixel data offset ", offset, " is at or past the end of the ",
                               fileSize, "-byte file"});
    }
    // A gap between the headers and the pixels is accepted; an overlap is not.
    if (offset < headersEnd) {
        return Refuse(reason, {"pixel data offset ", offset,
                               " is inside the headers, which end at ", headersEnd});
    }
    format.pixelOffset = offset;
    // Compressed rows have no fixed length, so rowStride is not set and the amount of data is not
    // checked here.
    if (IsRle(format.encoding)) {
        return true;
    }
    // Within the limits these products stay far below 2^64.
    const uint64_t rowBits = uint64_t{format.width} * format.bitsPerPixel;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, or 15 bytes, and
    // take 16.
    format.rowStride = (rowBits + 31) / 32 * 4;
    // The last row counts without its padding, so a file that ends right after its last pixel is
    // accepted. Three rows of the 5-pixel example need 16 * 2 + 15 = 47 bytes.
    const uint64_t needed = format.rowStride * (format.height - 1) + (rowBits + 7) / 8;
    if (needed > fileSize - offset) {
        return Refuse(reason, {"pixel data is cut off: ", format.width, " x ", format.height,
                               " pixels of ", format.bitsPerPixel, " bits need ", needed,
                               " bytes from offset ", offset, "; ", fileSize - offset,
                               " of the file's ", fileSize, " bytes follow it"});
    }
    return true;
}

} // namespace

// `head` must hold the file's first HeadBytes, or all of a shorter file, because the bounds are
// checked against fileSize and not against the span's length. The steps build on each other: the
// encoding decides whether a top-down image is allowed and whether masks are read, and headersEnd
// grows past masks and palette before the pixel offset is compared with it. On false, `reason`
// says why and `format` may be partly filled.
bool ReadBmpFormat(std::span<const uint8_t> head, size_t fileSize, BmpFormat& format,
                   std::string& reason) {
    InfoHeader header;
    if (!ReadInfoHeader(head, fileSize, header, reason) ||
        !ChooseEncoding(header, format, reason) || !CheckDimensions(header, format, reason)) {
        return false;
    }
    size_t headersEnd = InfoHeaderAt + header.size;
    if (format.encoding == PixelEncoding::Masked &&
        !ReadMasks(head, fileSize, header, format, headersEnd, reason)) {
        return false;
    }
    return ReadPalette(head, fileSize, header, format, headersEnd, reason) &&
           LocatePixels(head, fileSize, headersEnd, format, reason);
}

} // namespace quarn::bmp
