// LoadFromFile holds nothing of the image's size beside the texture: over the Linux
// layer's model, the heap's peak while the largest files load, whether the texture keeps
// their size or is resampled, stays within the texture's own bytes and a mebibyte. The
// file is read a piece at a time, so its size does not weigh in at all. The texture's
// bytes are what the heap still holds after the load, whatever the model allocates for a
// texture.
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/trace.h"
#include "tests/quarn/engine_test.h"
#include "tests/support/heap_watcher.h"
#include "tests/support/sample_files.h"

#include <gmock/gmock.h>

namespace {

using ::PrintTo; // for the cases' names
using bmptest::Layout;

struct HeapCase {
    const char* name;
    Layout layout;
    uint32_t width;
    uint32_t height;
    D3DFORMAT format;
    DWORD textureCaps;
    DWORD maxSide;
};

const HeapCase Cases[] = {
    {"bgr24_4096_r5g6b5", Layout::Bgr24, 4096, 4096, D3DFMT_R5G6B5, 0, 4096},
    {"palette8_4096_a8r8g8b8", Layout::Palette8, 4096, 4096, D3DFMT_A8R8G8B8, 0, 4096},
    {"rle8_4096_x1r5g5b5", Layout::Rle8, 4096, 4096, D3DFMT_X1R5G5B5, 0, 4096},
    {"bgra32_2048_shrunk_a8r8g8b8", Layout::Bgra32, 2048, 2048, D3DFMT_A8R8G8B8, 0, 1024},
    {"bgr24_3000x1000_grown_r5g6b5", Layout::Bgr24, 3000, 1000, D3DFMT_R5G6B5,
     D3DPTEXTURECAPS_POW2, 4096},
};

class TextureHeap : public EngineTest, public testing::WithParamInterface<HeapCase> {};

TEST_P(TextureHeap, PeaksWithinTheTexturesBytesAndAMebibyte) {
    const HeapCase& c = GetParam();
    layer::D3d().textureFormats = {c.format};
    layer::D3d().caps.TextureCaps = c.textureCaps;
    layer::D3d().caps.MaxTextureWidth = c.maxSide;
    layer::D3d().caps.MaxTextureHeight = c.maxSide;
    layer::D3d().pitchPadding = 0;
    ASSERT_TRUE(InitDevice(window));
    const std::string path = files.Write(
        "large.bmp",
        bmptest::WriteBmp(bmptest::SampleFile(c.layout, c.width, c.height, false, 16)));
    layer::SetRecording(false);

    heap_watcher::Start();
    ASSERT_EQ(textures.LoadFromFile(path.c_str()), 0);
    heap_watcher::Stop();
    const size_t textureBytes = heap_watcher::HeldBytes();
    const size_t peak = heap_watcher::PeakBytes();

    layer::SetRecording(true);
    EXPECT_THAT(LogLines(), testing::IsEmpty());
    EXPECT_LE(peak, textureBytes + (size_t{1} << 20))
        << "a texture of " << textureBytes << " bytes";
}

INSTANTIATE_TEST_SUITE_P(LoadFromFile, TextureHeap, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<HeapCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
