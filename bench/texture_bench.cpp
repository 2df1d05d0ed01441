// The texture path on the host: the BMP reader beside stb_image on each layout that both
// read, at 1024 x 1024 and 4096 x 4096; the RLE decoder beside a plain one; the reader and
// the resampler into memory beside stb_image and stb_image_resize, at the sizes that a
// device needing powers of two makes of common images; and the whole LoadFromFile over the
// Linux layer's Direct3D 8 model into an R5G6B5 texture, at the image's size and
// resampled, beside stb_image (and stb_image_resize) with a plain upload and beside a
// mere copy of the file's bytes, each with the heap's peak. The files are made once per
// process and kept in memory or, for LoadFromFile, in a scratch directory.
#include "bench/comparison.h"
#include "bench/plain_rle.h"
#include "bench/stb_upload.h"
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/trace.h"
#include "platform/quarn.h"
#include "quarn/bmp/bmp_reader.h"
#include "quarn/core/resample.h"
#include "quarn/core/texture_fit.h"
#include "tests/support/bmp_image.h"
#include "tests/support/heap_watcher.h"
#include "tests/support/sample_files.h"
#include "tests/support/scratch_directory.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stb_image.h>
#include <stb_image_resize.h>
#include <string>

namespace {

using bmptest::Layout;

constexpr uint32_t Sides[] = {1024, 4096};
constexpr uint32_t Seed = 16;

// An image and the texture caps of the adapter it loads on.
struct LoadCase {
    quarn::Size image;
    quarn::TextureCaps caps;
};

// Room for the largest image at its own size.
constexpr quarn::TextureCaps AnySize{false, false, 4096, 4096, 0};

constexpr quarn::TextureCaps PowerOfTwo(uint32_t maxSide) {
    return {true, false, maxSide, maxSide, 0};
}

// Images that a device needing power-of-two textures resamples: near 1:1 up, down across
// and up along, up both ways, and 4:1 down.
constexpr LoadCase ResampledCases[] = {{{1000, 1000}, PowerOfTwo(4096)},
                                       {{3000, 2000}, PowerOfTwo(2048)},
                                       {{3000, 2000}, PowerOfTwo(4096)},
                                       {{4096, 4096}, PowerOfTwo(2048)}};

quarn::Size TextureSize(const LoadCase& c) {
    return quarn::FitTextureSize(c.image, c.caps);
}

const std::vector<uint8_t>& SampleBytes(Layout layout, quarn::Size size) {
    static std::map<std::tuple<Layout, uint32_t, uint32_t>, std::vector<uint8_t>> files;
    std::vector<uint8_t>& file = files[{layout, size.width, size.height}];
    if (file.empty()) {
        file = bmptest::WriteBmp(
            bmptest::SampleFile(layout, size.width, size.height, false, Seed));
    }
    return file;
}

const std::vector<uint8_t>& SampleBytes(Layout layout, uint32_t side) {
    return SampleBytes(layout, {side, side});
}

void DecodeWithLumwick(benchmark::State& state, Layout layout, uint32_t side) {
    const std::vector<uint8_t>& file = SampleBytes(layout, side);
    for (auto _ : state) {
        bmptest::Image image;
        std::string reason;
        if (!bmptest::DecodeBmp(file, image, reason)) {
            state.SkipWithError(reason.c_str());
            break;
        }
        benchmark::DoNotOptimize(image.pixels.data());
    }
}

void DecodeWithPlainRle(benchmark::State& state, Layout layout, uint32_t side) {
    const std::vector<uint8_t>& file = SampleBytes(layout, side);
    const bmptest::BmpFile fields = bmptest::SampleFile(layout, 1, 1, false, Seed);
    const size_t offset = file[10] | file[11] << 8 | file[12] << 16 | size_t{file[13]} << 24;
    std::vector<uint32_t> palette;
    for (uint32_t entry : fields.palette) {
        palette.push_back(0xFF000000 | entry);
    }
    const std::span<const uint8_t> stream(file.data() + offset, file.size() - offset);
    for (auto _ : state) {
        std::vector<uint32_t> image =
            PlainRleDecode(stream, side, side, layout == Layout::Rle4, palette);
        benchmark::DoNotOptimize(image.data());
    }
}

// A resampled image's rows in memory.
class ImageBuffer final : public quarn::RowSink {
public:
    explicit ImageBuffer(quarn::Size size)
        : pixels(new uint32_t[size_t{size.width} * size.height]), m_width(size.width) {}

    uint32_t* BeginRow(uint32_t y) override { return pixels.get() + size_t{y} * m_width; }
    void EndRow(uint32_t) override {}
    void MakeOpaque() override {}

    std::unique_ptr<uint32_t[]> pixels;

private:
    uint32_t m_width;
};

void ResampleWithLumwick(benchmark::State& state, Layout layout, LoadCase c) {
    const std::vector<uint8_t>& file = SampleBytes(layout, c.image);
    const quarn::Size size = TextureSize(c);
    for (auto _ : state) {
        quarn::SpanSource source(file);
        quarn::BmpReader reader(source);
        std::string reason;
        ImageBuffer image(size);
        quarn::Resampler resampler(c.image, size, image);
        if (!reader.ReadHeaders(reason) || !reader.ReadRows(resampler, reason)) {
            state.SkipWithError(reason.c_str());
            break;
        }
        benchmark::DoNotOptimize(image.pixels.get());
    }
}

// The least that a resampling load into memory costs: the file's bytes read once (copied
// into memory that is reused) and the target image's bytes written once.
void ReadFileAndWriteImage(benchmark::State& state, Layout layout, LoadCase c) {
    const std::vector<uint8_t>& file = SampleBytes(layout, c.image);
    const quarn::Size size = TextureSize(c);
    std::vector<uint8_t> read(file.size());
    for (auto _ : state) {
        ImageBuffer image(size);
        std::memcpy(read.data(), file.data(), file.size());
        std::memset(image.pixels.get(), 0xFF, size_t{size.width} * size.height * 4);
        benchmark::DoNotOptimize(read.data());
        benchmark::DoNotOptimize(image.pixels.get());
    }
}

// stb_image into memory and, when the texture cannot have the image's size, stb_image_resize
// with its default filters.
void DecodeWithStb(benchmark::State& state, Layout layout, LoadCase c) {
    const std::vector<uint8_t>& file = SampleBytes(layout, c.image);
    const quarn::Size size = TextureSize(c);
    for (auto _ : state) {
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()),
                                                &width, &height, &channels, 4);
        if (pixels == nullptr) {
            state.SkipWithError(stbi_failure_reason());
            break;
        }
        if (size != c.image) {
            const std::unique_ptr<stbi_uc[]> scaled(
                new stbi_uc[size_t{size.width} * size.height * 4]);
            const int resized = stbir_resize_uint8(pixels, width, height, 0, scaled.get(),
                                                   static_cast<int>(size.width),
                                                   static_cast<int>(size.height), 0, 4);
            if (resized == 0) {
                state.SkipWithError("stbir_resize_uint8 failed");
                stbi_image_free(pixels);
                break;
            }
            benchmark::DoNotOptimize(scaled.get());
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}

// The engine's device over the model, the one texture format R5G6B5 and room for the
// largest image at its own size; the model records nothing.
class ModelDevice {
public:
    ModelDevice() {
        layer::ResetD3d();
        layer::D3d().textureFormats = {D3DFMT_R5G6B5};
        layer::D3d().caps.TextureCaps = 0;
        layer::D3d().caps.MaxTextureWidth = 4096;
        layer::D3d().caps.MaxTextureHeight = 4096;
        layer::D3d().pitchPadding = 0;
        layer::SetRecording(false);
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "TextureBenchClass";
        RegisterClassExA(&windowClass);
        const HWND window =
            CreateWindowExA(WS_EX_TOPMOST, "TextureBenchClass", "", WS_POPUP | WS_VISIBLE, 0, 0,
                            1024, 768, nullptr, nullptr, nullptr, nullptr);
        up = window != nullptr &&
             manager.Init(window, nullptr, 800, 600, 16, 16, 0, false, false, nullptr);
    }
    ~ModelDevice() {
        textures.ReleaseTextureHandles();
        manager.Shutdown();
    }

    bool up = false;
    qD3DManager manager;
    qD3DTextureManager textures;
};

ModelDevice& Device() {
    static ModelDevice device;
    return device;
}

std::string SampleFilePath(Layout layout, quarn::Size size) {
    static const ScratchDirectory directory;
    static std::map<std::tuple<Layout, uint32_t, uint32_t>, std::string> paths;
    std::string& path = paths[{layout, size.width, size.height}];
    if (path.empty()) {
        path = directory.Write(std::to_string(size.width) + "x" + std::to_string(size.height) +
                                   "-" + std::to_string(int(layout)) + ".bmp",
                               SampleBytes(layout, size));
    }
    return path;
}

// Runs `load` once per iteration on an adapter of the caps, with the heap watched, and
// releases what it made outside the timing. The counter holds the last iteration's peak.
template <typename Load>
void LoadLoop(benchmark::State& state, const quarn::TextureCaps& caps, Load load) {
    if (!Device().up) {
        state.SkipWithError("no model device");
        return;
    }
    layer::D3d().caps.TextureCaps = caps.powerOfTwo ? D3DPTEXTURECAPS_POW2 : 0;
    layer::D3d().caps.MaxTextureWidth = caps.maxWidth;
    layer::D3d().caps.MaxTextureHeight = caps.maxHeight;
    size_t peak = 0;
    for (auto _ : state) {
        heap_watcher::Start();
        const bool loaded = load();
        heap_watcher::Stop();
        peak = heap_watcher::PeakBytes();
        state.PauseTiming();
        Device().textures.ReleaseTextureHandles();
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the load failed");
            break;
        }
    }
    state.counters[HeapPeakCounter] = static_cast<double>(peak);
}

void LoadWithLumwick(benchmark::State& state, Layout layout, LoadCase c) {
    const std::string path = SampleFilePath(layout, c.image);
    LoadLoop(state, c.caps, [&] {
        return Device().textures.LoadFromFile(path.c_str()) !=
               qD3DTextureManager::InvalidHandle;
    });
}

// What a user would write without the engine, into an R5G6B5 texture.
void LoadWithStbAndUpload(benchmark::State& state, Layout layout, LoadCase c) {
    const std::string path = SampleFilePath(layout, c.image);
    LoadLoop(state, c.caps, [&] {
        IDirect3DTexture8* pTexture = nullptr;
        const bool loaded = LoadWithStb(path.c_str(), D3DFMT_R5G6B5, &pTexture);
        if (pTexture != nullptr) {
            pTexture->Release();
        }
        return loaded;
    });
}

// The least that loading a file costs: its bytes copied into fresh memory.
void CopyFileBytes(benchmark::State& state, Layout layout, LoadCase c) {
    const std::string path = SampleFilePath(layout, c.image);
    LoadLoop(state, c.caps, [&] {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            return false;
        }
        std::vector<uint8_t> bytes(SampleBytes(layout, c.image).size());
        const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(bytes.data());
        return read == bytes.size();
    });
}

std::string Name(const char* what, Layout layout, uint32_t side) {
    for (const bmptest::LayoutName& entry : bmptest::Layouts) {
        if (entry.layout == layout) {
            return std::string(what) + " " + entry.name + " " + std::to_string(side);
        }
    }
    return what;
}

std::string Name(const char* what, Layout layout, const LoadCase& c) {
    const quarn::Size size = TextureSize(c);
    return Name(what, layout, c.image.width) + "x" + std::to_string(c.image.height) + " to " +
           std::to_string(size.width) + "x" + std::to_string(size.height);
}

template <auto Function, typename Case> BenchmarkFunction Bind(Layout layout, Case c) {
    return [=](benchmark::State& state) { Function(state, layout, c); };
}

bool RegisterAll() {
    for (uint32_t side : Sides) {
        for (const bmptest::LayoutName& entry : bmptest::Layouts) {
            const Layout layout = entry.layout;
            if (layout == Layout::Rle8 || layout == Layout::Rle4) {
                Compare(Name("Decode", layout, side), Bind<DecodeWithLumwick>(layout, side),
                        "plain", Bind<DecodeWithPlainRle>(layout, side));
            } else {
                Compare(Name("Decode", layout, side), Bind<DecodeWithLumwick>(layout, side),
                        "stb_image",
                        Bind<DecodeWithStb>(layout, LoadCase{{side, side}, AnySize}));
            }
        }
    }
    for (const LoadCase& c : ResampledCases) {
        for (Layout layout : {Layout::Bgr24, Layout::Palette8}) {
            Compare(Name("Resample", layout, c), Bind<ResampleWithLumwick>(layout, c),
                    "stb_image+resize", Bind<DecodeWithStb>(layout, c));
            Compare(Name("Resample", layout, c) + " (memory)",
                    Bind<ResampleWithLumwick>(layout, c), "file read, image written",
                    Bind<ReadFileAndWriteImage>(layout, c));
        }
    }
    for (const LoadCase& c : ResampledCases) {
        for (Layout layout : {Layout::Bgr24, Layout::Palette8}) {
            Compare(Name("LoadFromFile", layout, c), Bind<LoadWithLumwick>(layout, c),
                    "stb_image+resize+upload", Bind<LoadWithStbAndUpload>(layout, c));
        }
    }
    for (uint32_t side : Sides) {
        const LoadCase c{{side, side}, AnySize};
        for (Layout layout : {Layout::Bgr24, Layout::Palette8}) {
            Compare(Name("LoadFromFile", layout, side), Bind<LoadWithLumwick>(layout, c),
                    "stb_image+upload", Bind<LoadWithStbAndUpload>(layout, c));
        }
        Compare(Name("LoadFromFile", Layout::Bgr24, side) + " (copy)",
                Bind<LoadWithLumwick>(Layout::Bgr24, c), "file copy",
                Bind<CopyFileBytes>(Layout::Bgr24, c));
    }
    return true;
}

[[maybe_unused]] const bool registered = RegisterAll();

} // namespace
