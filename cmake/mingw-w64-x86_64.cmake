# Cross-compiles for 64-bit Windows (XP x64 and later) with MinGW-w64. SSE2 is part of
# every x86-64 processor, so the compiler's baseline is the instruction-set baseline.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(LUMWICK_MINGW_TRIPLET x86_64-w64-mingw32)
set(LUMWICK_WINDOWS_VERSION 5.2)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
