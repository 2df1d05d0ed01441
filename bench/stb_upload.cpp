// stb_image and a plain upload, the peer of the engine's LoadFromFile.
#include "bench/stb_upload.h"

#include "platform/quarn.h"

#include <cstdint>
#include <cstring>
#include <stb_image.h>

namespace {

// Packs one R, G, B, A pixel into a texel. For R5G6B5 the low bits drop out: 255, 128, 8 becomes
// 31 << 11 | 32 << 5 | 1, or 0xFC01.
uint32_t Texel(const stbi_uc* rgba, D3DFORMAT format) {
    if (format == D3DFMT_R5G6B5) {
        return (rgba[0] >> 3) << 11 | (rgba[1] >> 2) << 5 | rgba[2] >> 3;
    }
    return uint32_t{rgba[3]} << 24 | uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
}

} // namespace

bool LoadWithStb(const char* path, D3DFORMAT format, IDirect3DTexture8** ppTexture) {
    int width = 0, height = 0, channels = 0;
    // The final 4 forces four bytes a pixel whatever the file holds, which Texel and the step of
    // in rely on.
    stbi_uc* rgba = stbi_load(path, &width, &height, &channels, 4);
    if (rgba == nullptr) {
        return false;
    }
    const size_t texelBytes = format == D3DFMT_R5G6B5 ? 2 : 4;
    D3DLOCKED_RECT locked{};
    // LockRect runs only once CreateTexture has succeeded, since it needs the new texture.
    bool loaded = SUCCEEDED(pDev->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED,
                                                ppTexture)) &&
                  SUCCEEDED((*ppTexture)->LockRect(0, &locked, nullptr, 0));
    if (loaded) {
        for (int y = 0; y < height; ++y) {
            const stbi_uc* in = rgba + size_t(y) * width * 4;
            // Rows are Pitch bytes apart, which can be more than width * texelBytes.
            auto* out = static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
            for (int x = 0; x < width; ++x, in += 4, out += texelBytes) {
                const uint32_t texel = Texel(in, format);
                // For R5G6B5 this copies the low two bytes of texel, which come first on a
                // little-endian machine.
                std::memcpy(out, &texel, texelBytes);
            }
        }
        loaded = SUCCEEDED((*ppTexture)->UnlockRect(0));
    }
    stbi_image_free(rgba);
    return loaded;
}
