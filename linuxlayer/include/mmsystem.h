// WinMM's millisecond clock, declared for the host build.
#pragma once

#include <windows.h>

DWORD WINAPI timeGetTime();
