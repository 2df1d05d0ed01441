// The texture load that a user would write without the engine: stb_image reads the file,
// then a plain loop fills one managed texture of the current device row by row.
#pragma once

#include "platform/d3d8_api.h"

// Loads the file into a new texture of pDev in the format, A8R8G8B8 or R5G6B5 (its
// channels truncated); false when a step fails. The caller releases the texture, which
// may be there after a failure too.
bool LoadWithStb(const char* path, D3DFORMAT format, IDirect3DTexture8** ppTexture);
