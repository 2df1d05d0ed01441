// What the Linux layer's windows ask of its keyboard: whether a key is down now, as
// GetKeyState would tell the default procedure.
#pragma once

#include <windows.h>

namespace layer {

bool KeyIsDown(WPARAM virtualKey);

} // namespace layer
