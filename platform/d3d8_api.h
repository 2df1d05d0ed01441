// Direct3D 8 as the program reaches it: the device interface, the capability record
// and the constants of its calls. The host build declares the same names in the
// Linux layer.
#pragma once

#include "platform/win32_api.h"

#if defined(_WIN32)
#include <d3d8.h>
#else
#include "linuxlayer/d3d8.h"
#endif
