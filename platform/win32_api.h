// The Win32, USER32, GDI32 and WinMM calls the program makes. On Windows these are the
// platform's own headers; the host build declares the same names in the Linux layer.
#pragma once

#if defined(_WIN32)
#include <windows.h>
// After <windows.h>, whose types it uses.
#include <mmsystem.h>
#else
#include "linuxlayer/win32.h"
#endif
