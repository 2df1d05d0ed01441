// Every texel that LoadFromFile makes of sample files of several layouts and sizes, in
// each texture format, at the image's size and resampled larger and smaller, at an
// unpadded and a padded pitch, is the one it has always made. Each case's texture folds
// into one fingerprint, recorded from the engine whose textures the unit tests and the
// end-to-end pictures had confirmed. The files are large enough to be read in several
// pieces, and both row orders give the same texels.
#include "linuxlayer/control/d3d8_control.h"
#include "tests/quarn/engine_test.h"
#include "tests/support/sample_files.h"

#include <gmock/gmock.h>

namespace {

using ::PrintTo; // for the cases' names
using bmptest::Layout;

// One row of the sweep: the sample file to make, the device to load it on and the result to
// expect. The rows are filled by position, so a new field belongs at the end with a default, as
// alphaUnused has.
struct SweepCase {
    const char* name;
    Layout layout;
    uint32_t width;
    uint32_t height;
    bmptest::RleExtras extras;
    D3DFORMAT format;
    DWORD textureCaps;
    DWORD maxSide; // 0: any
    INT pitchPadding;
    // Covers the texture's width and height as well as its texels. The same value must come from
    // the bottom-up and the top-down file.
    uint64_t fingerprint;
    bool alphaUnused = false; // every 32-bit pixel's alpha byte cleared
};

constexpr bmptest::RleExtras Runs{};
// The constant has the same name as its type, so the type stays qualified with bmptest here.
constexpr bmptest::RleExtras RleExtras{true, true, true, true};
constexpr DWORD Pow2 = D3DPTEXTURECAPS_POW2;
constexpr DWORD Square = D3DPTEXTURECAPS_SQUAREONLY;
constexpr D3DFORMAT A8R8G8B8 = D3DFMT_A8R8G8B8;
constexpr D3DFORMAT X8R8G8B8 = D3DFMT_X8R8G8B8;
constexpr D3DFORMAT R5G6B5 = D3DFMT_R5G6B5;
constexpr D3DFORMAT X1R5G5B5 = D3DFMT_X1R5G5B5;
constexpr D3DFORMAT A1R5G5B5 = D3DFMT_A1R5G5B5;

// Odd widths make rows end unevenly: 301 pixels of 24 bits take 903 bytes, stored as 904; 999
// pixels of 4 bits end in half a byte; 501 pixels of 1 bit leave 5 bits in a 63rd byte, stored as
// 64. A maxSide holds each side separately, so 700 x 500 with 256 becomes 256 x 256 and loses its
// proportions.
const SweepCase Cases[] = {
    {"bgr24_a8r8g8b8", Layout::Bgr24, 301, 400, Runs, A8R8G8B8, 0, 0, 0, 0x70A3B59C63307B75},
    {"bgr24_r5g6b5_padded", Layout::Bgr24, 301, 400, Runs, R5G6B5, 0, 0, 6, 0x242F94800E542B09},
    {"bgr24_x1r5g5b5_grown", Layout::Bgr24, 301, 400, Runs, X1R5G5B5, Pow2, 0, 0,
     0xB4B8A9BAF0E44370},
    {"bgr24_a8r8g8b8_shrunk", Layout::Bgr24, 301, 400, Runs, A8R8G8B8, 0, 128, 0,
     0x3D53537E5ADE3BD1},
    {"bgr24_x8r8g8b8_square", Layout::Bgr24, 301, 400, Runs, X8R8G8B8, Square, 0, 2,
     0xFE6C5342C412B2A2},
    {"bgra32_a8r8g8b8_padded", Layout::Bgra32, 257, 300, Runs, A8R8G8B8, 0, 0, 4,
     0x0D61B065BA28C8C4},
    {"bgra32_a1r5g5b5_shrunk", Layout::Bgra32, 257, 300, Runs, A1R5G5B5, 0, 100, 0,
     0x07CB5CC3D2D5D741},
    {"bgra32_alpha_unused_a8r8g8b8", Layout::Bgra32, 257, 300, Runs, A8R8G8B8, 0, 0, 0,
     0x2148A8C288752119, true},
    {"bgra32_alpha_unused_a1r5g5b5_grown", Layout::Bgra32, 257, 300, Runs, A1R5G5B5, Pow2, 0, 0,
     0x53F2372166CCF523, true},
    {"bgra32_alpha_unused_a8r8g8b8_shrunk", Layout::Bgra32, 257, 300, Runs, A8R8G8B8, 0, 200, 0,
     0x2049461621A8CA93, true},
    {"rgb565_r5g6b5", Layout::Rgb565, 640, 250, Runs, R5G6B5, 0, 0, 0, 0x6231C1EC26DC3003},
    {"argb4444_a8r8g8b8_grown", Layout::Argb4444, 300, 300, Runs, A8R8G8B8, Pow2, 0, 0,
     0xC509F6D84F461857},
    {"palette8_x8r8g8b8", Layout::Palette8, 700, 500, Runs, X8R8G8B8, 0, 0, 0,
     0x54F6FB2AEF59F3BF},
    {"palette8_r5g6b5_shrunk", Layout::Palette8, 700, 500, Runs, R5G6B5, 0, 256, 2,
     0x85B207D02429185A},
    {"palette4_a8r8g8b8_padded", Layout::Palette4, 999, 600, Runs, A8R8G8B8, 0, 0, 2,
     0x0003C1D3BCEB4A4E},
    {"palette1_a1r5g5b5_grown", Layout::Palette1, 501, 300, Runs, A1R5G5B5, Pow2, 0, 0,
     0x45FA76CB49954559},
    {"rle8_a8r8g8b8", Layout::Rle8, 800, 700, RleExtras, A8R8G8B8, 0, 0, 0, 0x401049C75F6F2215},
    {"rle8_r5g6b5_shrunk", Layout::Rle8, 800, 700, Runs, R5G6B5, 0, 256, 0, 0xAB7F1663B1FD9944},
    {"rle4_a1r5g5b5_padded", Layout::Rle4, 900, 700, RleExtras, A1R5G5B5, 0, 0, 2,
     0x2DC21CBE72F0BA78},
    {"rle4_x1r5g5b5_grown", Layout::Rle4, 900, 500, Runs, X1R5G5B5, Pow2, 0, 0,
     0xCF1690E091A59572},
    // Resampled into every bit of A8R8G8B8: near 1:1 up, narrower and taller, wider, 4:1 down.
    {"bgr24_a8r8g8b8_grown_near_one", Layout::Bgr24, 250, 250, Runs, A8R8G8B8, Pow2, 0, 0,
     0xE9C422212569E91D},
    {"bgr24_a8r8g8b8_grown_across_shrunk_down", Layout::Bgr24, 750, 500, Runs, A8R8G8B8, Pow2,
     512, 0, 0x5A8F56870FE94B20},
    {"bgr24_a8r8g8b8_grown_wide", Layout::Bgr24, 750, 500, Runs, A8R8G8B8, Pow2, 0, 0,
     0x4502D72796B5ACBB},
    {"bgr24_a8r8g8b8_shrunk_quarter", Layout::Bgr24, 1024, 1024, Runs, A8R8G8B8, 0, 256, 0,
     0xEEC744A2312F71C0},
    {"palette8_a8r8g8b8_grown_near_one", Layout::Palette8, 250, 250, Runs, A8R8G8B8, Pow2, 0, 0,
     0x6F579858F3B10B4A},
    {"palette8_a8r8g8b8_grown_across_shrunk_down", Layout::Palette8, 750, 500, Runs, A8R8G8B8,
     Pow2, 512, 0, 0x571B635F5A4F3A9F},
    {"palette8_a8r8g8b8_grown_wide", Layout::Palette8, 750, 500, Runs, A8R8G8B8, Pow2, 0, 0,
     0xC0DFFD8476ACABD0},
    {"palette8_a8r8g8b8_shrunk_quarter", Layout::Palette8, 1024, 1024, Runs, A8R8G8B8, 0, 256,
     0, 0x4ACCEF3BC8D95152},
};

// LoadedFingerprint is a whole run from device to release, sharing no manager or handles with
// another call, so one test can load both row orders and compare them.
class TextureSweep : public EngineTest, public testing::WithParamInterface<SweepCase> {
protected:
    // The fingerprint of the texture that the case's file becomes, stored in that order.
    uint64_t LoadedFingerprint(bool topDown) {
        const SweepCase& c = GetParam();
        // Must come before the settings below, which it would otherwise undo, and lets a second
        // call in the same test find its own texture as texture:1 again.
        layer::ResetD3d();
        // With a single format on offer the loader has no choice to make, so the case decides the
        // format.
        layer::D3d().textureFormats = {c.format};
        layer::D3d().caps.TextureCaps = c.textureCaps;
        layer::D3d().caps.MaxTextureWidth = c.maxSide;
        layer::D3d().caps.MaxTextureHeight = c.maxSide;
        // Zero sets no limit, so only the case's caps and maxSide can change the size.
        layer::D3d().caps.MaxTextureAspectRatio = 0;
        layer::D3d().pitchPadding = c.pitchPadding;
        // Fresh objects instead of the fixture's: handles start from 0 in both calls, as the check
        // on LoadFromFile expects.
        qD3DManager sweepManager;
        qD3DTextureManager sweepTextures;
        // EXPECT rather than ASSERT throughout, because a fatal assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(
            sweepManager.Init(window, nullptr, 800, 600, 16, 16, 0, false, false, nullptr));
        bmptest::BmpFile file =
            bmptest::SampleFile(c.layout, c.width, c.height, topDown, 16, c.extras);
        // Alpha is the last of a pixel's four bytes, at offsets 3, 7, 11 and so on. Rows of 32-bit
        // pixels need no padding, so the step of 4 stays in line across rows. This holds for
        // Bgra32 only, the one layout whose cases set the flag.
        for (size_t i = 3; c.alphaUnused && i < file.pixelData.size(); i += 4) {
            file.pixelData[i] = 0;
        }
        const std::string path = files.Write("sweep.bmp", bmptest::WriteBmp(file));
        EXPECT_EQ(sweepTextures.LoadFromFile(path.c_str()), 0);
        // A copy, taken before the release below, so the texels can still be folded afterwards.
        const layer::TextureRecord texture = layer::Texture("texture:1");
        EXPECT_EQ(texture.format, c.format);
        // Textures go before the device that made them.
        sweepTextures.ReleaseTextureHandles();
        sweepManager.Shutdown();
        return bmptest::Fingerprint(texture.width, texture.height, texture.texels);
    }
};

TEST_P(TextureSweep, EveryTexelIsAsRecorded) {
    EXPECT_EQ(LoadedFingerprint(false), GetParam().fingerprint) << "bottom-up";
    // BMP allows run-length encoding only in bottom-up files, so these layouts have no top-down
    // form to load.
    if (GetParam().layout != Layout::Rle8 && GetParam().layout != Layout::Rle4) {
        EXPECT_EQ(LoadedFingerprint(true), GetParam().fingerprint) << "top-down";
    }
    EXPECT_THAT(LogLines(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(LoadFromFile, TextureSweep, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<SweepCase>& info) {
                             // GoogleTest needs these names unique and made of letters, digits and
                             // underscores only.
                             return std::string(info.param.name);
                         });

} // namespace
