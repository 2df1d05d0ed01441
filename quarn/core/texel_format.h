// The formats a texture can be stored in and the conversion of 0xAARRGGBB pixels
// into them.
#pragma once

#include "quarn/core/formats.h"

#include <cstdint>
#include <functional>
#include <span>

namespace quarn {

// The first format, best first (A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5), that
// the device supports for textures; Unknown when it supports none of them.
Format ChooseTextureFormat(const std::function<bool(Format)>& isSupported);

// Bytes per texel of a texture format: 4 or 2, 0 for a format that is not one of them.
uint32_t BytesPerTexel(Format format);

// One 0xAARRGGBB pixel in the format, channels rounded to the nearest level.
uint32_t ConvertTexel(uint32_t argb, Format format);

// Writes the row's pixels in the format, little-endian, BytesPerTexel bytes each.
void ConvertRow(std::span<const uint32_t> argb, Format format, uint8_t* out);

// Sets the alpha bits of `width` texels of the format, as ConvertTexel sets them for an
// opaque pixel; formats without alpha stay as they are.
void MakeRowOpaque(uint8_t* row, uint32_t width, Format format);

} // namespace quarn
