// The hostile corpus: files that are too short, foreign, inconsistent or sized to make a
// reader overflow, overread or allocate without bound. Most are refused, each for a stated
// reason; broken RLE streams and unused alpha load as stated.
#include "tests/quarn/bmp/bmp_case_builders.h"

#include <climits>
#include <string>

namespace bmptest {
namespace {

// Starts from small well-formed pictures and spoils one aspect of each, so that the expected
// reason points at that aspect. Changed alters fields of a BmpFile before it is written, which
// leaves its pixel data as packed; Prefix cuts the bytes after writing. Each Add function appends
// one group to the shared list, and HostileBmpCases runs them in turn. Many expected reasons quote
// byte positions that follow from the layout: 14 bytes of file header, the info header, then masks
// or palette, then rows padded to 4 bytes. A change to the base picture therefore changes those
// numbers too.
template <typename Change> BmpFile Changed(BmpFile file, Change change) {
    change(file);
    return file;
}

// Works on its own copy, so one written file can serve several cuts. The size must not exceed the
// length, because resize would then append zero bytes instead of cutting.
std::vector<uint8_t> Prefix(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// The base file of most cases is 102 bytes long: 14 + 40 bytes of headers, then three rows of 16
// bytes from offset 54.
BmpFile Picture24() {
    return MaskedPicture(40, 24, BiRgb, Masks888, false);
}

// Declares bitfields compression, so the masks become part of what the reader has to check. With a
// 40-byte header they follow the header as 12 extra bytes; the 124-byte header has fields for
// them.
BmpFile Bitfields(uint32_t headerSize, uint16_t bits, const Masks& masks) {
    return MaskedPicture(headerSize, bits, BiBitfields, masks, false);
}

void AddShortAndForeignFiles(std::vector<BmpCase>& cases) {
    const std::vector<uint8_t> picture = WriteBmp(Picture24());
    std::vector<uint8_t> swapped = picture;
    // Turns the signature BM into MB and leaves everything else intact.
    std::swap(swapped[0], swapped[1]);
    cases.push_back(Refused("empty_file", std::vector<uint8_t>{}, "too short"));
    cases.push_back(Refused("file_header_only", Prefix(picture, 14), "too short"));
    // The four-byte header size field starts at offset 14, so 17 bytes hold three of its four
    // bytes.
    cases.push_back(Refused("header_size_cut_off", Prefix(picture, 17), "too short"));
    cases.push_back(Refused("wrong_signature", swapped, "no BM signature"));
    cases.push_back(Refused("info_header_cut_off", Prefix(picture, 30),
                            "40-byte info header runs past the end of the 30-byte file"));
    // The header would end at 14 + 124 = 138, beyond the 100 bytes kept, although a 40-byte header
    // would have fitted.
    cases.push_back(
        Refused("v5_header_longer_than_file",
                Prefix(WriteBmp(MaskedPicture(124, 24, BiRgb, Masks888, false)), 100),
                "124-byte info header runs past the end"));
    // Files that end exactly where their info header does hold the whole header: each is
    // refused for what comes after it, its colour table or its pixel data.
    cases.push_back(Refused("ends_at_info_header_end", Prefix(picture, 54),
                            "pixel data offset 54 is at or past the end of the 54-byte file"));
    // The 12-byte header ends at 14 + 12 = 26, just where its table of 256 colours should begin.
    cases.push_back(Refused("core_ends_at_info_header_end",
                            Prefix(WriteBmp(PalettePicture(12, 8, false, true)), 26),
                            "colours runs past the end of the 26-byte file"));
    // Zero and 0xFFFFFFFF are the ends of the field's range; the latter would wrap a 32-bit sum
    // with the file header's 14 bytes. The reason must print the size as an unsigned number,
    // 4294967295.
    for (uint32_t size : {0u, 16u, 52u, 56u, 64u, 0xFFFFFFFFu}) {
        cases.push_back(Refused("header_size_" + std::to_string(size),
                                Changed(Picture24(), [&](BmpFile& f) { f.headerSize = size; }),
                                "unsupported info header size " + std::to_string(size)));
    }
}

// Sizes that are zero, negative, beyond the limits or whose byte counts overflow 32 or
// 64 bits: all refused before anything is sized from them.
void AddImpossibleSizes(std::vector<BmpCase>& cases) {
    struct SizeCase {
        const char* name;
        int32_t width;
        int32_t height;
        const char* reasonKeyword;
    };
    // The side limit is 8192: 8193 is refused for its side, while 8192 x 2049 passes that test and
    // fails on its 16785408 pixels. 65536 x 65536 is 2^32, which wraps to 0 in 32 bits. INT32_MIN
    // has no positive counterpart in int32_t, yet the reason must give the height as 2147483648,
    // so its magnitude has to be taken in a wider or unsigned type. INT32_MAX by INT32_MIN is
    // nearly 2^62 pixels, whose count of bits at 24 each exceeds 64 bits.
    static constexpr SizeCase Sizes[] = {
        {"width_zero", 0, 3, "width 0 is not positive"},
        {"width_negative", -5, 3, "width -5 is not positive"},
        {"width_int32_min", INT32_MIN, 3, "width -2147483648 is not positive"},
        {"height_zero", 5, 0, "height is zero"},
        {"width_above_side_limit", 8193, 1, "8193 x 1 image is larger than the side limit"},
        {"height_above_side_limit", 1, 8193, "1 x 8193 image is larger than the side limit"},
        {"top_down_height_above_side_limit", 1, -8193,
         "1 x 8193 image is larger than the side"},
        {"width_int32_max", INT32_MAX, 1, "side limit"},
        {"height_int32_max", 1, INT32_MAX, "side limit"},
        {"height_int32_min", 5, INT32_MIN, "5 x 2147483648 image is larger than the side"},
        {"bytes_overflow_32_bits", 65536, 65536, "side limit"},
        {"bytes_overflow_64_bits", INT32_MAX, INT32_MIN, "side limit"},
        {"pixels_above_limit", 8192, 2049, "larger than the limit of 16777216 pixels"},
        {"top_down_pixels_above_limit", 4097, -4096, "larger than the limit of 16777216"},
    };
    for (const SizeCase& size : Sizes) {
        // The pixel data stays that of the 5 x 3 picture, so the file remains tiny whatever size
        // its header claims.
        cases.push_back(Refused(size.name,
                                Changed(Picture24(),
                                        [&](BmpFile& f) {
                                            f.width = size.width;
                                            f.height = size.height;
                                        }),
                                size.reasonKeyword));
    }
    // The 12-byte header stores its sides as unsigned 16-bit numbers. The reason must say 65535; a
    // reader that took the field as signed would see -1 and report a width that is not positive.
    cases.push_back(Refused("core_width_65535",
                            Changed(MaskedPicture(12, 24, BiRgb, Masks888, false),
                                    [](BmpFile& f) { f.width = 65535; }),
                            "65535 x 3 image is larger than the side limit"));
    cases.push_back(Refused("core_height_zero",
                            Changed(MaskedPicture(12, 24, BiRgb, Masks888, false),
                                    [](BmpFile& f) { f.height = 0; }),
                            "height is zero"));
}

void AddUnreadableFormats(std::vector<BmpCase>& cases) {
    for (uint16_t planes : {0, 2}) {
        cases.push_back(Refused("planes_" + std::to_string(planes),
                                Changed(Picture24(), [&](BmpFile& f) { f.planes = planes; }),
                                "planes is " + std::to_string(planes) + ", not 1"));
    }
    for (uint16_t bits : {0, 2, 7, 64}) {
        cases.push_back(
            Refused("bit_depth_" + std::to_string(bits),
                    Changed(Picture24(), [&](BmpFile& f) { f.bitsPerPixel = bits; }),
                    "unsupported bit depth " + std::to_string(bits)));
    }
    // These depths are accepted with longer headers, so the refusal depends on the pair and the
    // reason has to name the header size as well.
    for (uint16_t bits : {16, 32}) {
        cases.push_back(Refused("core_bit_depth_" + std::to_string(bits),
                                Changed(MaskedPicture(12, 24, BiRgb, Masks888, false),
                                        [&](BmpFile& f) { f.bitsPerPixel = bits; }),
                                "unsupported bit depth " + std::to_string(bits) +
                                    " with a 12-byte info header"));
    }
    // 4 and 5 are embedded JPEG and PNG, 6 alpha bitfields, 11 to 13 CMYK.
    for (uint32_t compression : {4u, 5u, 6u, 11u, 0xFFFFFFFFu}) {
        cases.push_back(
            Refused("compression_" + std::to_string(compression),
                    Changed(Picture24(), [&](BmpFile& f) { f.compression = compression; }),
                    "unsupported compression " + std::to_string(compression)));
    }
    // RleFile picks the depth that suits the compression, so the mismatch is made afterwards. The
    // stream is just an end marker, which leaves the depth as the thing to refuse.
    cases.push_back(Refused(
        "rle8_at_4_bits",
        Changed(RleFile(BiRle8, 2, 1, {0x00, 0x01}), [](BmpFile& f) { f.bitsPerPixel = 4; }),
        "RLE8 compression needs 8 bits per pixel, not 4"));
    cases.push_back(Refused(
        "rle4_at_8_bits",
        Changed(RleFile(BiRle4, 2, 1, {0x00, 0x01}), [](BmpFile& f) { f.bitsPerPixel = 8; }),
        "RLE4 compression needs 4 bits per pixel, not 8"));
    // The stream is sound, a run of two reds and the end marker; the negative height alone is at
    // odds with the compression.
    cases.push_back(Refused("rle8_top_down", RleFile(BiRle8, 2, -1, {0x02, 0x03, 0x00, 0x01}),
                            "RLE-compressed rows cannot be top-down"));
    // Masks describe pixels that hold colours, whereas these 8-bit pixels hold palette indices.
    // The next case has colours in its pixels, but at a depth that bitfields do not allow.
    cases.push_back(Refused("bitfields_at_8_bits",
                            Changed(PalettePicture(40, 8, false, false),
                                    [](BmpFile& f) { f.compression = BiBitfields; }),
                            "bitfields compression needs 16 or 32 bits per pixel, not 8"));
    cases.push_back(
        Refused("bitfields_at_24_bits",
                Changed(Picture24(), [](BmpFile& f) { f.compression = BiBitfields; }),
                "bitfields compression needs 16 or 32 bits per pixel, not 24"));
}

void AddBrokenMasks(std::vector<BmpCase>& cases) {
    struct MaskCase {
        const char* name;
        uint32_t headerSize;
        uint16_t bits;
        Masks masks;
        const char* reasonKeyword;
    };
    // Each bad mask breaks one rule. Green 0x0FE0 covers bits 5 to 11 and meets red 0xF800 at bit
    // 11. Red 0xF400 covers bits 12 to 15 and bit 10, with a gap at bit 11. Alpha 0xFF800000
    // shares bit 23 with red 0xFF0000, and alpha 0x18000 has bit 16, one above a 16-bit pixel.
    // Where all masks are zero, the reason names red, so red has to be examined first.
    static const MaskCase MaskCases[] = {
        {"bitfields_red_mask_zero", 40, 16, {0, 0x07E0, 0x001F, 0}, "red mask is zero"},
        {"bitfields_blue_mask_zero", 40, 16, {0xF800, 0x07E0, 0, 0}, "blue mask is zero"},
        {"bitfields_all_masks_zero", 40, 32, {0, 0, 0, 0}, "red mask is zero"},
        {"v5_bitfields_all_masks_zero", 124, 32, {0, 0, 0, 0}, "red mask is zero"},
        {"bitfields_masks_overlap",
         40,
         16,
         {0xF800, 0x0FE0, 0x001F, 0},
         "green mask 0x00000FE0 overlaps the red mask 0x0000F800"},
        {"bitfields_mask_wider_than_pixel",
         40,
         16,
         {0x1F0000, 0x07E0, 0x001F, 0},
         "red mask 0x001F0000 does not fit in 16 bits"},
        {"bitfields_mask_not_one_run",
         40,
         16,
         {0xF400, 0x03E0, 0x001F, 0},
         "red mask 0x0000F400 is not one run of bits"},
        {"v5_bitfields_alpha_overlaps_red",
         124,
         32,
         {0xFF0000, 0xFF00, 0xFF, 0xFF800000},
         "alpha mask 0xFF800000 overlaps the red mask"},
        {"v5_bitfields_alpha_wider_than_pixel",
         124,
         16,
         {0x7C00, 0x03E0, 0x001F, 0x18000},
         "alpha mask 0x00018000 does not fit in 16 bits"},
    };
    for (const MaskCase& c : MaskCases) {
        cases.push_back(
            Refused(c.name, Bitfields(c.headerSize, c.bits, c.masks), c.reasonKeyword));
    }
    // Sixty bytes hold the headers and one and a half of the three 4-byte masks.
    cases.push_back(Refused("bitfields_masks_past_end",
                            Prefix(WriteBmp(Bitfields(40, 16, Masks565)), 14 + 40 + 6),
                            "bitfields masks run past the end of the 60-byte file"));
}

void AddBrokenPalettes(std::vector<BmpCase>& cases) {
    // One more than the 2^bits entries that the depth can address, as with 17 at 4 bits below. The
    // table itself still holds eight colours, so the count must be refused by its value.
    cases.push_back(Refused(
        "palette_257_colours_at_8_bits",
        Changed(PalettePicture(40, 8, false, false), [](BmpFile& f) { f.colorsUsed = 257; }),
        "palette of 257 colours is more than 256 for 8-bit pixels"));
    cases.push_back(Refused(
        "palette_17_colours_at_4_bits",
        Changed(PalettePicture(40, 4, false, false), [](BmpFile& f) { f.colorsUsed = 17; }),
        "palette of 17 colours is more than 16 for 4-bit pixels"));
    // At 4 bytes an entry this count wraps to 0xFFFFFFFC in 32 bits, so it has to be compared with
    // the limit of 2 before it is multiplied.
    cases.push_back(Refused("palette_count_huge",
                            Changed(PalettePicture(40, 1, false, false),
                                    [](BmpFile& f) { f.colorsUsed = 0xFFFFFFFF; }),
                            "palette of 4294967295 colours is more than 2"));
    // A colour count of 0 means a full palette of 256, which this file does not hold.
    cases.push_back(Refused(
        "palette_past_end_of_file",
        Changed(PalettePicture(40, 8, false, false), [](BmpFile& f) { f.colorsUsed = 0; }),
        "palette of 256 colours runs past the end"));
    // Entries take 3 bytes after a 12-byte header, so the 300 bytes kept hold 100 of the 256
    // colours.
    cases.push_back(Refused("core_palette_past_end_of_file",
                            Prefix(WriteBmp(PalettePicture(12, 8, false, true)), 14 + 12 + 300),
                            "palette of 256 colours runs past the end of the 326-byte file"));
    // A file that ends where its palette does holds the palette whole but no pixel data.
    cases.push_back(Refused("palette_ends_the_file",
                            Prefix(WriteBmp(PalettePicture(40, 8, false, false)), 14 + 40 + 32),
                            "pixel data offset 86 is at or past the end of the 86-byte file"));
    // Here 256 colours of 3 bytes take 768, which puts the end at 794. Counting 4 bytes an entry
    // would wrongly report a palette that runs past the end.
    cases.push_back(
        Refused("core_palette_ends_the_file",
                Prefix(WriteBmp(PalettePicture(12, 8, false, true)), 14 + 12 + 768),
                "pixel data offset 794 is at or past the end of the 794-byte file"));
    // Above 8 bits a colour table is only a hint for palette displays; its count is not
    // checked, the pixel data offset is what locates the rows.
    cases.push_back(Loads("colour_table_ignored_above_8_bits",
                          Changed(Picture24(),
                                  [](BmpFile& f) {
                                      f.palette = {Red, Blue};
                                      // A table of 300 entries would take 1200 bytes, more than
                                      // the file holds, so the picture loads just when the count
                                      // is left unused.
                                      f.colorsUsed = 300;
                                  }),
                          PictureWidth, Picture));
}

void AddBrokenOffsets(std::vector<BmpCase>& cases) {
    // The length is measured from the written file, so the offsets and reasons built from it
    // follow a change of the base picture.
    const auto fileSize = static_cast<uint32_t>(WriteBmp(Picture24()).size());
    struct OffsetCase {
        const char* name;
        BmpFile file;
        uint32_t offset;
        std::string reasonKeyword;
    };
    // Covers both sides of the range an offset may have. An offset equal to the file size is
    // already too far, since no byte lies there. At the lower end, the headers include what
    // follows the info header: eight palette entries end at 54 + 32 = 86, and three masks at 54 +
    // 12 = 66.
    const OffsetCase Offsets[] = {
        {"pixel_offset_past_end", Picture24(), fileSize + 1000,
         "pixel data offset " + std::to_string(fileSize + 1000) +
             " is at or past the end of the " + std::to_string(fileSize) + "-byte file"},
        {"pixel_offset_at_end", Picture24(), fileSize, "is at or past the end"},
        {"pixel_offset_huge", Picture24(), 0xFFFFFFFF, "is at or past the end"},
        {"pixel_offset_inside_file_header", Picture24(), 10,
         "pixel data offset 10 is inside the headers, which end at 54"},
        {"pixel_offset_inside_palette", PalettePicture(40, 4, false, false), 54 + 16,
         "pixel data offset 70 is inside the headers, which end at 86"},
        {"pixel_offset_inside_bitfields_masks", Bitfields(40, 16, Masks565), 58,
         "pixel data offset 58 is inside the headers, which end at 66"},
    };
    for (const OffsetCase& c : Offsets) {
        cases.push_back(Refused(c.name,
                                Changed(c.file, [&](BmpFile& f) { f.pixelOffset = c.offset; }),
                                c.reasonKeyword));
    }
}

// The 24-bit picture stores rows of 15 bytes and 1 of padding.
void AddCutPixelData(std::vector<BmpCase>& cases) {
    const std::vector<uint8_t> picture = WriteBmp(Picture24());
    const std::vector<uint8_t> topDown = WriteBmp(MaskedPicture(40, 24, BiRgb, Masks888, true));
    // Removing 21 bytes takes the last stored row of 16 and 5 bytes of the one before, leaving 16
    // + 11 = 27. The need is 47 and not 48, because the padding of the last row is not required:
    // 16 + 16 + 15.
    cases.push_back(Refused("pixel_data_cut_off_mid_row", Prefix(picture, picture.size() - 21),
                            "pixel data is cut off: 5 x 3 pixels of 24 bits need 47 bytes from "
                            "offset 54; 27 of the file's 81 bytes follow it"));
    cases.push_back(Refused("top_down_pixel_data_cut_off_mid_row",
                            Prefix(topDown, topDown.size() - 21), "pixel data is cut off"));
    // Leaves 46 bytes of pixel data, one short of the 47 needed: the padding byte and the last
    // byte of the last pixel are gone.
    cases.push_back(Refused("pixel_data_cut_in_last_pixel", Prefix(picture, picture.size() - 2),
                            "pixel data is cut off"));
    // Leaves exactly 47 bytes, the smallest amount that still loads.
    cases.push_back(Loads("last_row_without_padding", Prefix(picture, picture.size() - 1),
                          PictureWidth, Picture));
}

// Broken RLE streams in a 4 x 2 image (rows bottom-up; Palette: red 3, green 5, blue 1,
// black 2): what leaves the image is clipped, what the stream does not reach stays clear.
void AddBrokenRleStreams(std::vector<BmpCase>& cases) {
    // The stream's first row is the lower one, so it appears in the second half of the expected
    // pixels. Six reds fill its four columns and the other two are dropped; they must not wrap
    // into the next row, where the one green comes first.
    cases.push_back(
        Loads("rle8_run_past_row_end",
              RleFile(BiRle8, 4, 2, {0x06, 0x03, 0x00, 0x00, 0x01, 0x05, 0x00, 0x01}), 4,
              {Green, Clear, Clear, Clear, Red, Red, Red, Red}));
    // The fifth index falls outside the row but still has to be consumed, along with the zero byte
    // that pads the odd count. Otherwise the end of line after it would be read from the wrong
    // position.
    cases.push_back(Loads("rle8_absolute_run_past_row_end",
                          RleFile(BiRle8, 4, 2,
                                  {0x00, 0x05, 0x03, 0x03, 0x03, 0x03, 0x03, 0x00, 0x00, 0x00,
                                   0x01, 0x05, 0x00, 0x01}),
                          4, {Green, Clear, Clear, Clear, Red, Red, Red, Red}));
    // The jump of 255 columns puts the first green outside the image. The end of line must bring
    // the column back to 0, where the second green shows.
    cases.push_back(Loads("rle8_delta_past_right_edge",
                          RleFile(BiRle8, 4, 2,
                                  {0x01, 0x03, 0x00, 0x02, 0xFF, 0x00, 0x01, 0x05, 0x00, 0x00,
                                   0x01, 0x05, 0x00, 0x01}),
                          4, {Green, Clear, Clear, Clear, Red, Clear, Clear, Clear}));
    // A jump of 255 rows leaves the image, so the green after it is dropped while the red before
    // it stays.
    cases.push_back(Loads(
        "rle8_delta_past_top",
        RleFile(BiRle8, 4, 2, {0x01, 0x03, 0x00, 0x02, 0x00, 0xFF, 0x01, 0x05, 0x00, 0x01}), 4,
        {Clear, Clear, Clear, Clear, Red, Clear, Clear, Clear}));
    // Three ends of line move to row 3 of an image with rows 0 and 1, so the run of four reds has
    // nowhere to go.
    cases.push_back(Loads(
        "rle8_end_of_line_past_top",
        RleFile(BiRle8, 4, 2, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x03, 0x00, 0x01}), 4,
        {Clear, Clear, Clear, Clear, Clear, Clear, Clear, Clear}));
    // Running out of bytes ends the image as the marker would, keeping what was drawn.
    cases.push_back(Loads("rle8_no_end_marker",
                          RleFile(BiRle8, 4, 2, {0x04, 0x03, 0x00, 0x00, 0x02, 0x05}), 4,
                          {Green, Green, Clear, Clear, Red, Red, Red, Red}));
    // Five indices are announced and two are present; those two are drawn.
    cases.push_back(Loads("rle8_absolute_run_cut_off",
                          RleFile(BiRle8, 4, 2, {0x00, 0x05, 0x03, 0x05}), 4,
                          {Clear, Clear, Clear, Clear, Red, Green, Clear, Clear}));
    // The escape gives the column step but ends before the row step, so there is no complete move
    // to carry out.
    cases.push_back(Loads("rle8_delta_cut_off",
                          RleFile(BiRle8, 4, 2, {0x01, 0x03, 0x00, 0x02, 0x01}), 4,
                          {Clear, Clear, Clear, Clear, Red, Clear, Clear, Clear}));
    cases.push_back(Loads("rle8_escape_cut_off", RleFile(BiRle8, 4, 2, {0x01, 0x03, 0x00}), 4,
                          {Clear, Clear, Clear, Clear, Red, Clear, Clear, Clear}));
    // A 4-bit run alternates the two halves of its byte: 0x12 gives 1, 2, 1, 2, 1, of which three
    // fit.
    cases.push_back(Loads("rle4_run_past_row_end",
                          RleFile(BiRle4, 3, 1, {0x05, 0x12, 0x00, 0x01}), 3,
                          {Blue, Black, Blue}));
    // Four indices need two bytes. The one present, 0x35, supplies red 3 and green 5.
    cases.push_back(Loads("rle4_absolute_run_cut_off",
                          RleFile(BiRle4, 4, 1, {0x00, 0x04, 0x35}), 4,
                          {Red, Green, Clear, Clear}));
}

// An alpha channel that is zero everywhere carries no alpha: the image is opaque.
void AddUnusedAlpha(std::vector<BmpCase>& cases) {
    // One zero for each of the 5 x 3 pixels. The colours stay, so the expected image is Picture
    // itself, whose alphas are all 0xFF.
    const std::vector<uint32_t> noAlpha = WithAlpha(Picture, std::vector<uint32_t>(15, 0));
    const Masks masks1555 = {0x7C00, 0x03E0, 0x001F, 0x8000};
    struct AlphaCase {
        const char* name;
        uint32_t headerSize;
        uint16_t bits;
        uint32_t compression;
        // A reference, so the masks named in the table must outlive it; masks1555 does because it
        // is declared before the table in the same function.
        const Masks& masks;
    };
    // Alpha is eight bits wide in the first two cases and the single bit 15 in the last. The first
    // has no bitfields compression, so its masks serve to pack the pixels.
    const AlphaCase AlphaCases[] = {
        {"alpha_all_zero_32bit", 40, 32, BiRgb, Masks8888},
        {"alpha_all_zero_v5_bitfields", 124, 32, BiBitfields, Masks8888},
        {"alpha_all_zero_v5_1555", 124, 16, BiBitfields, masks1555},
    };
    for (const AlphaCase& c : AlphaCases) {
        cases.push_back(Loads(
            c.name, MaskedPicture(c.headerSize, c.bits, c.compression, c.masks, false, noAlpha),
            PictureWidth, Picture));
    }
}

} // namespace

// The groups do not depend on each other; the order of the calls just sets the order of the cases
// in the table.
std::vector<BmpCase> HostileBmpCases() {
    std::vector<BmpCase> cases;
    AddShortAndForeignFiles(cases);
    AddImpossibleSizes(cases);
    AddUnreadableFormats(cases);
    AddBrokenMasks(cases);
    AddBrokenPalettes(cases);
    AddBrokenOffsets(cases);
    AddCutPixelData(cases);
    AddBrokenRleStreams(cases);
    AddUnusedAlpha(cases);
    return cases;
}

} // namespace bmptest
