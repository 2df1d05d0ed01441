// Direct3D 8 as the program and the engine reach it: the Direct3D object, the device, the
// texture, the records they exchange and the constants of their calls. Like the Win32
// headers, <d3d8.h> is the platform's on Windows and the Linux layer's on the host.
#pragma once

#include "platform/win32_api.h"

#include <d3d8.h>
