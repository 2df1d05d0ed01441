// qD3DTextureManager on the model's device: the texture a BMP file becomes, texel by
// texel, in the format the device takes and at the size its caps allow; each failing call
// with its one log line and nothing left behind; binding, unbinding and releasing.
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/path_names_control.h"
#include "linuxlayer/control/trace.h"
#include "quarn/bmp/bmp_reader.h"
#include "tests/quarn/engine_test.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/picture_file.h"
#include "tests/support/sample_files.h"

#include <filesystem>
#include <functional>
#include <gmock/gmock.h>

using layer::D3dCall;
using testing::AllOf;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

using ::PrintTo; // for the cases' names

constexpr uint16_t Invalid = qD3DTextureManager::InvalidHandle;

// Three by two, opaque red, green, blue, white, black, and cyan with alpha 0x7F.
const std::vector<uint32_t> Picture = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                       0xFFFFFFFF, 0xFF000000, 0x7F00FFFF};

TEST_F(EngineTest, ATextureIsMadeBoundUnboundAndReleasedWithItsHandle) {
    const uint16_t first = LoadPicture(3, Picture);
    const std::string black = files.Write("black.bmp", bmptest::PictureFile(1, {0xFF000000}));
    const uint16_t second = textures.LoadFromFile(black.c_str());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    EXPECT_TRUE(textures.BindTexture(second, 0));
    EXPECT_EQ(layer::BoundTexture("device:1", 0), "texture:2");
    textures.UnbindTexture(0);
    EXPECT_EQ(layer::BoundTexture("device:1", 0), "");

    textures.ReleaseTextureHandles();
    EXPECT_EQ(layer::References("texture:1"), 0u);
    EXPECT_EQ(layer::References("texture:2"), 0u);
    EXPECT_FALSE(textures.BindTexture(first, 0));
    EXPECT_EQ(textures.LoadFromFile(black.c_str()), 0);
    EXPECT_THAT(LogLines(), IsEmpty());
}

TEST_F(EngineTest, BindingNothingOrWithoutADeviceCallsNothing) {
    const uint16_t handle = LoadPicture(3, Picture);
    EXPECT_FALSE(textures.BindTexture(Invalid, 0));
    EXPECT_FALSE(textures.BindTexture(handle + 1, 0));
    EXPECT_FALSE(textures.BindTexture(handle, -1));
    textures.UnbindTexture(-1);
    EXPECT_EQ(layer::Calls(D3dCall::SetTexture), 0);

    textures.ReleaseTextureHandles();
    manager.Shutdown();
    EXPECT_FALSE(textures.BindTexture(handle, 0));
    textures.UnbindTexture(0);
    EXPECT_EQ(layer::Calls(D3dCall::SetTexture), 0);
    EXPECT_THAT(LogLines(), IsEmpty());
}

TEST_F(EngineTest, AFailingBindingOrUnbindingIsLogged) {
    const uint16_t handle = LoadPicture(3, Picture);
    layer::SetEveryResult(D3dCall::SetTexture, D3DERR_INVALIDCALL);
    EXPECT_FALSE(textures.BindTexture(handle, 0));
    textures.UnbindTexture(0);
    EXPECT_THAT(LogLines(),
                ElementsAre("qD3DTextureManager::BindTexture: SetTexture failed: 0x8876086C "
                            "D3DERR_INVALIDCALL\n",
                            "qD3DTextureManager::UnbindTexture: SetTexture failed: 0x8876086C "
                            "D3DERR_INVALIDCALL\n"));
}

struct Upload {
    const char* name;
    D3DFORMAT format;
    INT pitchPadding;
    std::vector<uint32_t> texels;
};

class TextureUpload : public EngineTest, public testing::WithParamInterface<Upload> {};

// Every row lands at its pitch, every texel in the format, and nothing outside the texels
// is written: the model reports a stray byte as an error.
TEST_P(TextureUpload, WritesEachTexelInTheFormatAtTheLockedPitch) {
    const Upload& upload = GetParam();
    layer::D3d().textureFormats = {upload.format};
    layer::D3d().pitchPadding = upload.pitchPadding;
    layer::D3d().caps.TextureCaps = 0; // any size: the picture keeps its 3 x 2
    const size_t first = layer::Events().size();
    ASSERT_EQ(LoadPicture(3, Picture), 0);

    const layer::TextureRecord texture = layer::Texture("texture:1");
    EXPECT_EQ(texture.width, 3u);
    EXPECT_EQ(texture.height, 2u);
    EXPECT_EQ(texture.format, upload.format);
    EXPECT_EQ(texture.pool, D3DPOOL_MANAGED);
    EXPECT_EQ(texture.texels, upload.texels);
    // A plain lock, to be written through: not read-only (a write through that is a model
    // error), nor any flag that asks the runtime for more than a managed texture gives.
    std::vector<std::string> locks;
    for (size_t i = first; i < layer::Events().size(); ++i) {
        const std::string& line = layer::Events()[i];
        if (line.rfind("LockRect(", 0) == 0) {
            locks.push_back(line.substr(0, line.find(" ->")));
        }
    }
    EXPECT_THAT(locks, ElementsAre("LockRect(texture:1, 0, null, 0x0)"));
}

const std::vector<uint32_t> R5G6B5 = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x07FF};
const std::vector<uint32_t> X1R5G5B5 = {0xFC00, 0x83E0, 0x801F, 0xFFFF, 0x8000, 0x83FF};
const std::vector<uint32_t> X8R8G8B8 = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                        0xFFFFFFFF, 0xFF000000, 0xFF00FFFF};

INSTANTIATE_TEST_SUITE_P(
    Formats, TextureUpload,
    testing::Values(Upload{"A8R8G8B8", D3DFMT_A8R8G8B8, 0, Picture},
                    Upload{"A8R8G8B8Padded", D3DFMT_A8R8G8B8, 10, Picture},
                    Upload{"X8R8G8B8Padded", D3DFMT_X8R8G8B8, 10, X8R8G8B8},
                    Upload{"R5G6B5", D3DFMT_R5G6B5, 0, R5G6B5},
                    Upload{"R5G6B5Padded", D3DFMT_R5G6B5, 10, R5G6B5},
                    Upload{"X1R5G5B5Padded", D3DFMT_X1R5G5B5, 10, X1R5G5B5},
                    // The alpha bit is set from 0x80 up.
                    Upload{"A1R5G5B5Padded",
                           D3DFMT_A1R5G5B5,
                           10,
                           {0xFC00, 0x83E0, 0x801F, 0xFFFF, 0x8000, 0x03FF}}),
    [](const testing::TestParamInfo<Upload>& info) { return info.param.name; });

struct FormatChoice {
    const char* name;
    std::vector<D3DFORMAT> supported;
    D3DFORMAT chosen;
};

class TextureFormat : public EngineTest, public testing::WithParamInterface<FormatChoice> {};

TEST_P(TextureFormat, IsTheBestTheDeviceTakes) {
    layer::D3d().textureFormats = GetParam().supported;
    ASSERT_EQ(LoadPicture(3, Picture), 0);
    EXPECT_EQ(layer::Texture("texture:1").format, GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Textures, TextureFormat,
    testing::Values(
        FormatChoice{
            "AllFive",
            {D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8},
            D3DFMT_A8R8G8B8},
        FormatChoice{"NoAlpha", {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}, D3DFMT_X8R8G8B8},
        FormatChoice{
            "SixteenBits", {D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5}, D3DFMT_R5G6B5},
        FormatChoice{"FiveBitsAGreen", {D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5}, D3DFMT_X1R5G5B5},
        FormatChoice{"OneBitOfAlpha", {D3DFMT_A1R5G5B5}, D3DFMT_A1R5G5B5}),
    [](const testing::TestParamInfo<FormatChoice>& info) { return info.param.name; });

// The format is checked on the device's adapter, the second of two here, in the device's
// display mode: full screen in R5G6B5, not the X8R8G8B8 desktop.
TEST_F(EngineTest, TheFormatIsCheckedOnTheDevicesAdapterInItsDisplayMode) {
    layer::D3d().adapterCount = 2;
    ASSERT_TRUE(manager.Init(window, nullptr, 800, 600, 16, 16, 1, false, false, nullptr));
    const std::string path = files.Write("picture.bmp", bmptest::PictureFile(3, Picture));
    const size_t initChecks = layer::Checks().size();
    ASSERT_EQ(textures.LoadFromFile(path.c_str()), 0);

    ASSERT_GT(layer::Checks().size(), initChecks);
    for (size_t i = initChecks; i < layer::Checks().size(); ++i) {
        const layer::CheckRecord& check = layer::Checks()[i];
        EXPECT_EQ(check.resourceType, D3DRTYPE_TEXTURE);
        EXPECT_EQ(check.adapter, 1u);
        EXPECT_EQ(check.adapterFormat, D3DFMT_R5G6B5);
    }
}

struct Caps {
    const char* name;
    DWORD textureCaps;
    DWORD maxWidth;
    DWORD maxHeight;
    DWORD maxAspectRatio;
    UINT width;
    UINT height;
};

class TextureSize : public EngineTest, public testing::WithParamInterface<Caps> {};

// The 3 x 2 picture at the size that each of the device's texture capabilities allows.
TEST_P(TextureSize, IsWhatTheDevicesCapsAllow) {
    layer::D3d().caps.TextureCaps = GetParam().textureCaps;
    layer::D3d().caps.MaxTextureWidth = GetParam().maxWidth;
    layer::D3d().caps.MaxTextureHeight = GetParam().maxHeight;
    layer::D3d().caps.MaxTextureAspectRatio = GetParam().maxAspectRatio;
    ASSERT_EQ(LoadPicture(3, Picture), 0);
    EXPECT_EQ(layer::Texture("texture:1").width, GetParam().width);
    EXPECT_EQ(layer::Texture("texture:1").height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(
    Textures, TextureSize,
    testing::Values(Caps{"AnySize", 0, 0, 0, 0, 3, 2},
                    Caps{"PowersOfTwo", D3DPTEXTURECAPS_POW2, 0, 0, 0, 4, 2},
                    Caps{"Square", D3DPTEXTURECAPS_SQUAREONLY, 0, 0, 0, 3, 3},
                    Caps{"AtMostTwoTexelsASide", 0, 2, 2, 0, 2, 2},
                    // Each side within its own maximum.
                    Caps{"AtMostTwoTexelsWide", 0, 2, 4, 0, 2, 2},
                    Caps{"AtMostOneTexelHigh", 0, 4, 1, 0, 3, 1},
                    Caps{"AtMostOneToOne", 0, 0, 0, 1, 2, 2}),
    [](const testing::TestParamInfo<Caps>& info) { return info.param.name; });

// Rows or columns of one colour each, the edge ones unlike their neighbours: resampled to
// the caps, the edges keep their colours exactly, with nothing from beyond the image. The
// colours are mid-tones, so that reaching past an edge shows instead of being clamped to
// 0x00 or 0xFF.
TEST_F(EngineTest, GrowingToPowersOfTwoKeepsTheEdgesWithoutFringes) {
    constexpr uint32_t Red = 0xFFC04040;
    constexpr uint32_t Green = 0xFF40C040;
    constexpr uint32_t Blue = 0xFF4040C0;
    // 3 x 2 of columns red, green, blue: 4 x 2.
    ASSERT_EQ(LoadPicture(3, {Red, Green, Blue, Red, Green, Blue}), 0);
    const layer::TextureRecord wide = layer::Texture("texture:1");
    ASSERT_EQ(wide.width, 4u);
    ASSERT_EQ(wide.height, 2u);
    EXPECT_EQ(wide.texels[0], Red);
    EXPECT_EQ(wide.texels[3], Blue);
    EXPECT_EQ(std::vector<uint32_t>(wide.texels.begin(), wide.texels.begin() + 4),
              std::vector<uint32_t>(wide.texels.begin() + 4, wide.texels.end()));

    // 2 x 3 of rows red, green, blue: 2 x 4.
    const std::string tall =
        files.Write("tall.bmp", bmptest::PictureFile(2, {Red, Red, Green, Green, Blue, Blue}));
    ASSERT_EQ(textures.LoadFromFile(tall.c_str()), 1);
    const layer::TextureRecord high = layer::Texture("texture:2");
    ASSERT_EQ(high.width, 2u);
    ASSERT_EQ(high.height, 4u);
    EXPECT_EQ(high.texels[0], Red);
    EXPECT_EQ(high.texels[6], Blue);
    for (size_t row = 0; row < 4; ++row) {
        EXPECT_EQ(high.texels[2 * row], high.texels[2 * row + 1]) << "row " << row;
    }
}

TEST_F(EngineTest, ShrinkingToTheMaximumSizeAveragesEachBlockWithoutFringes) {
    layer::D3d().caps.MaxTextureWidth = 4;
    layer::D3d().caps.MaxTextureHeight = 4;
    // 8 x 8 in blocks of 2 x 2, each block its own colour: 4 x 4 of the block colours.
    std::vector<uint32_t> blocks;
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            const uint32_t colour = 0xFF000080 | (x / 2 * 0x50) << 16 | (y / 2 * 0x50) << 8;
            pixels.push_back(colour);
            if (x % 2 == 0 && y % 2 == 0) {
                blocks.push_back(colour);
            }
        }
    }
    ASSERT_EQ(LoadPicture(8, pixels), 0);
    const layer::TextureRecord texture = layer::Texture("texture:1");
    EXPECT_EQ(texture.width, 4u);
    EXPECT_EQ(texture.height, 4u);
    EXPECT_EQ(texture.texels, blocks);
}

// The file-size limit lets through the file of the largest image the reader accepts:
// 4096 x 4096 pixels of 32 bits.
TEST_F(EngineTest, TheLargestImageIsNotRefusedForItsFileSize) {
    layer::D3d().caps.MaxTextureWidth = 4096;
    layer::D3d().caps.MaxTextureHeight = 4096;
    bmptest::BmpFile largest;
    largest.headerSize = 124;
    largest.width = 4096;
    largest.height = 4096;
    largest.bitsPerPixel = 32;
    largest.pixelData.assign(size_t{quarn::MaxImagePixels} * 4, 0);
    ASSERT_TRUE(InitDevice(window));
    const std::string path = files.Write("largest.bmp", bmptest::WriteBmp(largest));

    EXPECT_EQ(textures.LoadFromFile(path.c_str()), 0);
    EXPECT_THAT(LogLines(), IsEmpty());
}

// The format of the device's textures is checked at the first load: a later load on the
// same device asks only its caps and the two queries that tell it is the same, and a
// device in another display format is asked again.
TEST_F(EngineTest, TheDevicesTextureFormatIsCheckedOnceForEachDisplayFormat) {
    const std::string path = files.Write("picture.bmp", bmptest::PictureFile(3, Picture));
    // The device's calls that a load makes before CreateTexture.
    const auto asked = [&] {
        const size_t first = layer::Events().size();
        EXPECT_NE(textures.LoadFromFile(path.c_str()), Invalid);
        std::vector<std::string> calls;
        for (size_t i = first; i < layer::Events().size(); ++i) {
            const std::string& line = layer::Events()[i];
            if (line.rfind("CreateTexture(", 0) == 0) {
                break;
            }
            calls.push_back(line.substr(0, line.find('(')));
        }
        return calls;
    };
    ASSERT_TRUE(InitDevice(window)); // full screen, R5G6B5
    const std::vector<std::string> firstLoad = asked();
    EXPECT_THAT(firstLoad, testing::Contains("CheckDeviceFormat"));
    EXPECT_THAT(asked(),
                ElementsAre("GetDeviceCaps", "GetCreationParameters", "GetDisplayMode"));

    textures.ReleaseTextureHandles();
    manager.Shutdown();
    ASSERT_TRUE(manager.Init(window, nullptr, 800, 600, 16, 16, 0, true, false, nullptr));
    EXPECT_EQ(asked(), firstLoad); // windowed, in the desktop's X8R8G8B8
    EXPECT_THAT(LogLines(), IsEmpty());
}

// What the first load learnt of a device without a format is no reason of its own: a
// second load on that device names the same one, not an empty one.
TEST_F(EngineTest, EachLoadOnADeviceWithoutATextureFormatSaysWhy) {
    ASSERT_TRUE(InitDevice(window));
    const std::string path = files.Write("picture.bmp", bmptest::PictureFile(3, Picture));
    layer::SetEveryResult(D3dCall::CheckDeviceFormat, D3DERR_NOTAVAILABLE);
    const std::string line = "qD3DTextureManager::LoadFromFile: \"" + path +
                             "\": the device supports none of the engine's texture formats\n";

    EXPECT_EQ(textures.LoadFromFile(path.c_str()), Invalid);
    EXPECT_EQ(textures.LoadFromFile(path.c_str()), Invalid);
    EXPECT_THAT(LogLines(), ElementsAre(line, line));
}

struct FailingTextureCall {
    const char* name;
    D3dCall call;
    std::string logLine; // after the file's name
};

class TextureCall : public EngineTest,
                    public testing::WithParamInterface<FailingTextureCall> {};

// The texture, if it was made, is released again, and so is the Direct3D object that the
// format check borrows.
TEST_P(TextureCall, FailingGivesTheFailureHandleAfterOneLine) {
    ASSERT_TRUE(InitDevice(window));
    const std::string path = files.Write("picture.bmp", bmptest::PictureFile(3, Picture));
    layer::SetEveryResult(GetParam().call, D3DERR_INVALIDCALL);

    EXPECT_EQ(textures.LoadFromFile(path.c_str()), Invalid);
    EXPECT_THAT(LogLines(), ElementsAre("qD3DTextureManager::LoadFromFile: \"" + path +
                                        "\": " + GetParam().logLine + "\n"));
    EXPECT_THAT(layer::LiveObjects(), ElementsAre("d3d:1", "device:1"));
    EXPECT_EQ(layer::References("d3d:1"), 2u);
    EXPECT_EQ(layer::References("device:1"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    LoadFromFile, TextureCall,
    testing::Values(
        FailingTextureCall{"GetDeviceCaps", D3dCall::DeviceGetDeviceCaps,
                           "GetDeviceCaps failed: 0x8876086C D3DERR_INVALIDCALL"},
        FailingTextureCall{"GetCreationParameters", D3dCall::GetCreationParameters,
                           "GetCreationParameters failed: 0x8876086C D3DERR_INVALIDCALL"},
        FailingTextureCall{"GetDisplayMode", D3dCall::GetDisplayMode,
                           "GetDisplayMode failed: 0x8876086C D3DERR_INVALIDCALL"},
        FailingTextureCall{"GetDirect3D", D3dCall::GetDirect3D,
                           "GetDirect3D failed: 0x8876086C D3DERR_INVALIDCALL"},
        FailingTextureCall{"CheckDeviceFormat", D3dCall::CheckDeviceFormat,
                           "the device supports none of the engine's texture formats"},
        FailingTextureCall{"CreateTexture", D3dCall::CreateTexture,
                           "CreateTexture failed: 0x8876086C D3DERR_INVALIDCALL"},
        FailingTextureCall{"LockRect", D3dCall::LockRect,
                           "LockRect failed: 0x8876086C D3DERR_INVALIDCALL"},
        FailingTextureCall{"UnlockRect", D3dCall::UnlockRect,
                           "UnlockRect failed: 0x8876086C D3DERR_INVALIDCALL"}),
    [](const testing::TestParamInfo<FailingTextureCall>& info) { return info.param.name; });

// The missing file is named with the full path that was tried, in the current directory
// (the model's). A directory opens on Linux and fails the read. The huge file, sparse so
// that it costs no disk, is twice the largest image's pixels: well past the limit, which
// the largest file passes.
TEST_F(EngineTest, FilesThatCannotBeReadGiveTheFailureHandleAfterOneLine) {
    ASSERT_TRUE(InitDevice(window));
    const std::string missing = "missing.bmp"; // in the working directory
    const std::string text = files.Write("text.bmp", std::vector<uint8_t>(64, 'x'));
    const std::string folder = files.Path() + "/folder.bmp";
    std::filesystem::create_directory(folder);
    const std::string huge = files.Write("huge.bmp", bmptest::PictureFile(1, {0xFF000000}));
    std::filesystem::resize_file(huge, uintmax_t{quarn::MaxImagePixels} * 8);

    EXPECT_EQ(textures.LoadFromFile(missing.c_str()), Invalid);
    EXPECT_EQ(textures.LoadFromFile(text.c_str()), Invalid);
    EXPECT_EQ(textures.LoadFromFile(folder.c_str()), Invalid);
    EXPECT_EQ(textures.LoadFromFile(huge.c_str()), Invalid);
    EXPECT_EQ(textures.LoadFromFile(nullptr), Invalid);
    manager.Shutdown();
    EXPECT_EQ(textures.LoadFromFile(text.c_str()), Invalid);

    const std::string prefix = "qD3DTextureManager::LoadFromFile: \"";
    EXPECT_THAT(LogLines(), ElementsAre(prefix + missing + "\": cannot be opened as " +
                                            layer::CurrentDirectory + "\\missing.bmp\n",
                                        prefix + text + "\": no BM signature: not a BMP file\n",
                                        prefix + folder + "\": cannot be read\n",
                                        AllOf(StartsWith(prefix + huge + "\": larger than "),
                                              EndsWith(" bytes\n")),
                                        "qD3DTextureManager::LoadFromFile: no file name\n",
                                        prefix + text + "\": no device to load it into\n"));
    EXPECT_EQ(layer::Calls(D3dCall::CreateTexture), 0);
}

// The full path of a missing file is named whole up to MAX_PATH - 1 characters, all that
// GetFullPathNameA makes; from MAX_PATH on, which the ANSI call refuses, the line names
// the file by the name it was given. The current directory is made as long as each case
// needs.
TEST_F(EngineTest, AMissingFileIsNamedByItsFullPathUpToMaxPathElseByItsName) {
    ASSERT_TRUE(InitDevice(window));
    const std::string name = "missing.bmp";
    for (const size_t length : {size_t{MAX_PATH - 2}, size_t{MAX_PATH - 1}, size_t{MAX_PATH},
                                size_t{MAX_PATH + 1}, size_t{400}}) {
        SCOPED_TRACE(length);
        const size_t folder = length - name.size() - 1 - 3; // less "\\" and "C:\\"
        layer::Paths().currentDirectory = "C:\\" + std::string(folder, 'x');
        const std::string fullPath = layer::Paths().currentDirectory + "\\" + name;
        ASSERT_EQ(fullPath.size(), length);
        const size_t logged = LogLines().size();

        EXPECT_EQ(textures.LoadFromFile(name.c_str()), Invalid);
        ASSERT_EQ(LogLines().size(), logged + 1);
        EXPECT_EQ(LogLines().back(), "qD3DTextureManager::LoadFromFile: \"" + name +
                                         "\": cannot be opened as " +
                                         (length < MAX_PATH ? fullPath : name) + "\n");
    }
}

// The rows are read after the texture is locked, a piece at a time: a file cut short by then
// fails the read, and the texture goes unlocked and released after one line.
TEST_F(EngineTest, AFileCutShortWhileItsRowsAreReadGivesTheFailureHandleAfterOneLine) {
    layer::D3d().caps.TextureCaps = 0;
    layer::D3d().caps.MaxTextureWidth = 0;
    layer::D3d().caps.MaxTextureHeight = 0;
    ASSERT_TRUE(InitDevice(window));
    const std::string path = files.Write(
        "picture.bmp",
        bmptest::WriteBmp(bmptest::SampleFile(bmptest::Layout::Bgr24, 300, 300, false, 16)));
    layer::OnCall(D3dCall::LockRect, [&] { std::filesystem::resize_file(path, 1000); });

    EXPECT_EQ(textures.LoadFromFile(path.c_str()), Invalid);
    EXPECT_THAT(LogLines(), ElementsAre("qD3DTextureManager::LoadFromFile: \"" + path +
                                        "\": cannot be read\n"));
    EXPECT_EQ(layer::Calls(D3dCall::UnlockRect), 1);
    EXPECT_THAT(layer::LiveObjects(), ElementsAre("d3d:1", "device:1"));
}

// When the unlock after a failed read fails too, the line names the read, which failed first.
TEST_F(EngineTest, AFailedReadIsTheReasonEvenWhenTheUnlockFailsToo) {
    ASSERT_TRUE(InitDevice(window));
    const std::string path = files.Write(
        "picture.bmp",
        bmptest::WriteBmp(bmptest::SampleFile(bmptest::Layout::Bgr24, 300, 300, false, 16)));
    layer::OnCall(D3dCall::LockRect, [&] { std::filesystem::resize_file(path, 1000); });
    layer::SetEveryResult(D3dCall::UnlockRect, D3DERR_INVALIDCALL);

    EXPECT_EQ(textures.LoadFromFile(path.c_str()), Invalid);
    EXPECT_THAT(LogLines(), ElementsAre("qD3DTextureManager::LoadFromFile: \"" + path +
                                        "\": cannot be read\n"));
}

// Handles 0 to 65534 name textures; 65535 names none, so the next texture has no handle
// and is released at once.
TEST_F(EngineTest, TheTextureBeyondTheLastHandleIsReleased) {
    ASSERT_TRUE(InitDevice(window));
    const std::string path = files.Write("one.bmp", bmptest::PictureFile(1, {0xFF000000}));
    layer::SetRecording(false);
    for (uint32_t handle = 0; handle < Invalid; ++handle) {
        ASSERT_EQ(textures.LoadFromFile(path.c_str()), handle);
    }
    layer::SetRecording(true);

    EXPECT_EQ(textures.LoadFromFile(path.c_str()), Invalid);
    EXPECT_THAT(LogLines(), ElementsAre("qD3DTextureManager::LoadFromFile: \"" + path +
                                        "\": no texture handle is free\n"));
    EXPECT_EQ(layer::References("texture:65536"), 0u);
    EXPECT_EQ(layer::References("texture:65535"), 1u);
}

} // namespace
