// Runs the BMP reader over its tables of valid and hostile files, and checks its size
// limits at their edges, its bounds on every truncation of a valid file, and that a refusal
// comes before any allocation sized from the file.
#include "quarn/bmp/bmp_reader.h"
#include "tests/quarn/bmp/bmp_cases.h"
#include "tests/support/bmp_image.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/heap_watcher.h"

#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using bmptest::BmpCase;
using bmptest::BmpFile;
using testing::HasSubstr;

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// Names the first few pixels that differ, by position, so that a flipped or mirrored image
// or a wrong palette entry shows at once.
void ExpectSameImage(const bmptest::Image& actual, const bmptest::Image& expected) {
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    ASSERT_EQ(actual.pixels.size(), expected.pixels.size());
    int reported = 0;
    for (size_t i = 0; i < actual.pixels.size() && reported < 4; ++i) {
        if (actual.pixels[i] != expected.pixels[i]) {
            ADD_FAILURE() << "pixel (" << i % actual.width << ", " << i / actual.width
                          << ") is " << Hex(actual.pixels[i]) << ", expected "
                          << Hex(expected.pixels[i]);
            ++reported;
        }
    }
}

bmptest::Image LeftOverImage() {
    return bmptest::Image{7, 7, bmptest::Pixels(49, 1)};
}

void ExpectEmpty(const bmptest::Image& image) {
    EXPECT_EQ(image.width, 0u);
    EXPECT_EQ(image.height, 0u);
    EXPECT_TRUE(image.pixels.empty());
}

class BmpCorpus : public testing::TestWithParam<BmpCase> {};

// Read whole, and read in the smallest pieces a source can ask for (a row, or an RLE step,
// at a time), each file gives the same image or reason.
TEST_P(BmpCorpus, LoadsOrRefusesAsStated) {
    const BmpCase& bmpCase = GetParam();
    for (const size_t capacity : {SIZE_MAX, size_t{1}}) {
        SCOPED_TRACE(bmpCase.name + (capacity == 1 ? " in pieces" : " whole"));
        quarn::SpanSource source(bmpCase.file, capacity);
        bmptest::Image image = LeftOverImage();
        std::string reason;
        const bool loaded = bmptest::DecodeBmp(source, image, reason);
        if (bmpCase.expected) {
            ASSERT_TRUE(loaded) << "refused: " << reason;
            ExpectSameImage(image, *bmpCase.expected);
        } else {
            ASSERT_FALSE(loaded) << "loaded as " << image.width << " x " << image.height;
            EXPECT_THAT(reason, HasSubstr(bmpCase.reasonKeyword));
            ExpectEmpty(image);
        }
    }
}

std::string CaseName(const testing::TestParamInfo<BmpCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Valid, BmpCorpus, testing::ValuesIn(bmptest::ValidBmpCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Hostile, BmpCorpus, testing::ValuesIn(bmptest::HostileBmpCases()),
                         CaseName);

// A file cut short anywhere is refused, or loads the full image, where only a last row's
// padding is missing or an RLE stream ends early and leaves pixels clear. Each cut file is
// a buffer of its own, of exactly its size, so that a read past the cut leaves the buffer
// and the sanitizers see it.
TEST(BmpTruncation, EveryPrefixOfAValidFileIsRefusedOrLoadsWhatItHolds) {
    for (const BmpCase& bmpCase : bmptest::ValidBmpCases()) {
        const bmptest::Image& expected = *bmpCase.expected;
        for (size_t size = 0; size < bmpCase.file.size(); ++size) {
            SCOPED_TRACE(bmpCase.name + " cut to " + std::to_string(size) + " bytes");
            const std::vector<uint8_t> cut(
                bmpCase.file.begin(), bmpCase.file.begin() + static_cast<std::ptrdiff_t>(size));
            bmptest::Image image;
            std::string reason;
            if (!bmptest::DecodeBmp(cut, image, reason)) {
                ASSERT_FALSE(reason.empty());
                continue;
            }
            ASSERT_EQ(image.width, expected.width);
            ASSERT_EQ(image.height, expected.height);
            ASSERT_EQ(image.pixels.size(), expected.pixels.size());
            for (size_t i = 0; i < image.pixels.size(); ++i) {
                ASSERT_TRUE(image.pixels[i] == expected.pixels[i] || image.pixels[i] == 0)
                    << "pixel " << i << " is " << Hex(image.pixels[i]);
            }
        }
    }
}

// A file of the given size that decodes without reading a pixel's worth of data per pixel:
// uncompressed 1-bit rows of palette entry 0, or an RLE8 stream that ends at once.
std::vector<uint8_t> BlankFile(int32_t width, int32_t height, uint32_t compression) {
    BmpFile file;
    file.width = width;
    file.height = height;
    file.compression = compression;
    file.palette = {0x123456, 0xABCDEF};
    if (compression == bmptest::BiRle8) {
        file.bitsPerPixel = 8;
        file.pixelData = {0x00, 0x01};
    } else {
        file.bitsPerPixel = 1;
        const size_t stride = (static_cast<size_t>(width) + 31) / 32 * 4;
        file.pixelData.assign(stride * static_cast<size_t>(std::abs(height)), 0);
    }
    return bmptest::WriteBmp(file);
}

TEST(BmpSizeLimits, LargestImagesLoadAndOnePixelMoreIsRefused) {
    static_assert(quarn::MaxImageSide == 8192 && quarn::MaxImagePixels == 4096 * 4096);
    constexpr uint32_t Rows = bmptest::BiRgb;
    constexpr uint32_t Rle = bmptest::BiRle8;
    struct LimitCase {
        int32_t width;
        int32_t height;
        uint32_t compression;
        bool loads;
    };
    static constexpr LimitCase Cases[] = {
        {8192, 1, Rows, true},    {8193, 1, Rows, false},   {1, 8192, Rows, true},
        {1, 8193, Rows, false},   {1, -8192, Rows, true},   {1, -8193, Rows, false},
        {4096, 4096, Rle, true},  {4097, 4096, Rle, false}, {8192, 2048, Rle, true},
        {8192, 2049, Rle, false}, {2048, 8192, Rle, true},  {2049, -8192, Rows, false},
    };
    for (const LimitCase& c : Cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        bmptest::Image image;
        std::string reason;
        const bool loaded =
            bmptest::DecodeBmp(BlankFile(c.width, c.height, c.compression), image, reason);
        ASSERT_EQ(loaded, c.loads) << reason;
        if (loaded) {
            const uint32_t blank = c.compression == Rle ? 0x00000000 : 0xFF123456;
            EXPECT_EQ(image.width, static_cast<uint32_t>(c.width));
            EXPECT_EQ(image.height, static_cast<uint32_t>(std::abs(c.height)));
            EXPECT_EQ(image.pixels.front(), blank);
            EXPECT_EQ(image.pixels.back(), blank);
        } else {
            EXPECT_THAT(reason, HasSubstr("limit"));
        }
    }
}

// Headers that claim the largest image, or more, in files that hold a few bytes: the
// refusal comes before the reader allocates anything near the claimed size.
TEST(BmpAllocation, ClaimsOfLargeImagesAreRefusedBeforeAllocatingForThem) {
    auto claim = [](int32_t width, int32_t height, uint16_t bits, uint32_t compression) {
        BmpFile file;
        file.width = width;
        file.height = height;
        file.bitsPerPixel = bits;
        file.compression = compression;
        file.palette = std::vector<uint32_t>(bits <= 8 ? 2 : 0, 0x808080);
        file.pixelData = {0x00, 0x01};
        return bmptest::WriteBmp(file);
    };
    struct AllocationCase {
        const char* name;
        std::vector<uint8_t> file;
        bool loads;
    };
    const AllocationCase Cases[] = {
        {"largest image, pixel data cut off", claim(4096, 4096, 32, bmptest::BiRgb), false},
        {"tallest top-down image, cut off", claim(2048, -8192, 24, bmptest::BiRgb), false},
        {"above the pixel limit", claim(8192, 8192, 32, bmptest::BiRgb), false},
        {"above the side limit", claim(65536, 1, 32, bmptest::BiRgb), false},
        // The probe sees the image allocation where the header is sound: an RLE stream that
        // ends at once describes a whole, clear image.
        {"largest RLE8 image, empty stream", claim(4096, 4096, 8, bmptest::BiRle8), true},
    };
    constexpr size_t ImageBytes = size_t{quarn::MaxImagePixels} * 4;
    for (const AllocationCase& c : Cases) {
        SCOPED_TRACE(c.name);
        bmptest::Image image;
        std::string reason;
        heap_watcher::Start();
        const bool loaded = bmptest::DecodeBmp(c.file, image, reason);
        heap_watcher::Stop();
        const size_t largest = heap_watcher::LargestAllocation();
        ASSERT_EQ(loaded, c.loads) << reason;
        if (loaded) {
            EXPECT_GE(largest, ImageBytes);
        } else {
            EXPECT_LT(largest, size_t{4096});
        }
    }
}

} // namespace
