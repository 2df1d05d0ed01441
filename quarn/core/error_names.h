// Names the result codes that Direct3D 8 returns, so that the engine's log lines say
// "D3DERR_DEVICELOST" where the code alone would be a number.
#pragma once

namespace quarn {

// The symbolic name of a Direct3D 8 or common COM result code ("D3DERR_NOTAVAILABLE"),
// or null when the engine does not know the code.
const char* ResultName(long code);

} // namespace quarn
