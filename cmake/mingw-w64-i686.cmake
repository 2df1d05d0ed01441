# Cross-compiles for 32-bit Windows (XP SP3 and later) with MinGW-w64.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(LUMWICK_MINGW_TRIPLET i686-w64-mingw32)
set(LUMWICK_WINDOWS_VERSION 5.1)

# The instruction-set baseline is SSE2 (Pentium 4, Athlon 64 and every later processor),
# with scalar floats in SSE registers too: the math then rounds exactly as on x86-64,
# where x87 code would keep intermediate results in 80 bits and round differently.
# Windows 8 and later need SSE2 anyway; Windows XP on a processor without it is left out.
set(CMAKE_C_FLAGS_INIT "-march=pentium4 -mtune=generic -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-march=pentium4 -mtune=generic -mfpmath=sse")

include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
