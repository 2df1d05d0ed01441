// The Win32, USER32, GDI32 and WinMM names the program uses, declared for the host
// build with the platform's sizes and values. Only what the program touches is here.
#pragma once

#include <cstdint>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int32_t BOOL;
typedef uint32_t UINT;
typedef int32_t HRESULT;
