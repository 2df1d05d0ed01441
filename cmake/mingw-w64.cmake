# What the two MinGW-w64 toolchain files share: a cross build for Windows whose test
# programs run under Wine. The including file sets CMAKE_SYSTEM_PROCESSOR,
# LUMWICK_MINGW_TRIPLET and LUMWICK_WINDOWS_VERSION, the oldest Windows to run on, first.
set(CMAKE_SYSTEM_NAME Windows)

# The win32 thread model: its runtime calls nothing newer than Windows XP, where the
# POSIX model's brings in winpthreads and, through it, Vista's GetTickCount64.
set(CMAKE_C_COMPILER ${LUMWICK_MINGW_TRIPLET}-gcc-win32)
set(CMAKE_CXX_COMPILER ${LUMWICK_MINGW_TRIPLET}-g++-win32)
set(CMAKE_RC_COMPILER ${LUMWICK_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LUMWICK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest and gtest discovery run every Windows test program through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
