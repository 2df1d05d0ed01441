// The texture load that a user would write without the engine: stb_image reads the file,
// stb_image_resize scales it when the texture cannot have the image's size, then a plain
// loop fills one managed texture of the current device row by row.
#pragma once

#include "platform/d3d8_api.h"

// Loads the file into a new texture of pDev in the format, A8R8G8B8 or R5G6B5 (its
// channels truncated), of the size that the device's caps allow: each side rounded up to a
// power of two where they demand it and cut to their maximum, the image scaled to it with
// stb_image_resize's default filters. False when a step fails. The caller releases the
// texture, which may be there after a failure too.
bool LoadWithStb(const char* path, D3DFORMAT format, IDirect3DTexture8** ppTexture);
