// The Win32, USER32, GDI32 and WinMM calls the program and the engine make. Each build
// finds these headers on its include path: the Windows build the platform's own, the host
// build the Linux layer's, which declare the same names.
#pragma once

#include <windows.h>
// After <windows.h>, whose types it uses.
#include <mmsystem.h>
