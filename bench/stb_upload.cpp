// stb_image, stb_image_resize and a plain upload, the peer of the engine's LoadFromFile.
#include "bench/stb_upload.h"

#include "platform/quarn.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <stb_image.h>
#include <stb_image_resize.h>

namespace {

// Packs one pixel for the format. For R5G6B5 the low bits are dropped: (255, 128, 64) gives 31, 32
// and 8, packed as 0xFC08. Every other format is packed as A8R8G8B8.
uint32_t Texel(const stbi_uc* rgba, D3DFORMAT format) {
    if (format == D3DFMT_R5G6B5) {
        return (rgba[0] >> 3) << 11 | (rgba[1] >> 2) << 5 | rgba[2] >> 3;
    }
    return uint32_t{rgba[3]} << 24 | uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
}

// A side as a user would fit it to the caps.
int FittedSide(int side, bool powerOfTwo, DWORD maxSide) {
    int fitted = side;
    if (powerOfTwo) {
        fitted = 1;
        // Stops at the first power of two not below the side: 1000 becomes 1024, while 1024 stays.
        while (fitted < side) {
            fitted *= 2;
        }
    }
    // A maximum of 0 means no limit. Halving keeps a power of two: 3000 was raised to 4096 and,
    // with a maximum of 2048, comes down to 2048. Otherwise the side is cut straight to the
    // maximum.
    while (maxSide != 0 && fitted > static_cast<int>(maxSide)) {
        fitted = powerOfTwo ? fitted / 2 : static_cast<int>(maxSide);
    }
    return fitted;
}

// The RGBA pixels into a new texture of their size.
bool Upload(const stbi_uc* rgba, int width, int height, D3DFORMAT format,
            IDirect3DTexture8** ppTexture) {
    const size_t texelBytes = format == D3DFMT_R5G6B5 ? 2 : 4;
    D3DLOCKED_RECT locked{};
    if (FAILED(pDev->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, ppTexture)) ||
        FAILED((*ppTexture)->LockRect(0, &locked, nullptr, 0))) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        const stbi_uc* in = rgba + size_t(y) * width * 4;
        // Rows start Pitch bytes apart, which can be more than width times texelBytes, so each
        // start is computed afresh.
        auto* out = static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
        for (int x = 0; x < width; ++x, in += 4, out += texelBytes) {
            const uint32_t texel = Texel(in, format);
            // Copies the texel's low bytes, which come first in memory on a little-endian
            // processor; for R5G6B5 these two hold the whole texel.
            std::memcpy(out, &texel, texelBytes);
        }
    }
    return SUCCEEDED((*ppTexture)->UnlockRect(0));
}

} // namespace

bool LoadWithStb(const char* path, D3DFORMAT format, IDirect3DTexture8** ppTexture) {
    D3DCAPS8 caps{};
    if (FAILED(pDev->GetDeviceCaps(&caps))) {
        return false;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds, as Texel and the resize
    // expect; channels receives the file's own count.
    stbi_uc* rgba = stbi_load(path, &width, &height, &channels, 4);
    if (rgba == nullptr) {
        return false;
    }
    const bool powerOfTwo = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    const int fittedWidth = FittedSide(width, powerOfTwo, caps.MaxTextureWidth);
    const int fittedHeight = FittedSide(height, powerOfTwo, caps.MaxTextureHeight);
    bool loaded = false;
    if (fittedWidth == width && fittedHeight == height) {
        loaded = Upload(rgba, width, height, format, ppTexture);
    } else {
        const std::unique_ptr<stbi_uc[]> scaled(
            new stbi_uc[size_t(fittedWidth) * fittedHeight * 4]);
        // The strides of 0 stand for tightly packed rows, and a result of 0 means failure.
        loaded = stbir_resize_uint8(rgba, width, height, 0, scaled.get(), fittedWidth,
                                    fittedHeight, 0, 4) != 0;
        // The source pixels go before the upload, so they are not held beside the texture; the
        // null pointer then makes the shared stbi_image_free below do nothing.
        stbi_image_free(rgba);
        rgba = nullptr;
        loaded = loaded && Upload(scaled.get(), fittedWidth, fittedHeight, format, ppTexture);
    }
    stbi_image_free(rgba);
    return loaded;
}
