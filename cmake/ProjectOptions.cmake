# Compiler settings shared by every target of the project (not by third-party code).
add_library(lumwick_options INTERFACE)
target_compile_options(lumwick_options INTERFACE -Wall -Wextra -Werror)

# What only the shipped binaries, lumwick.exe and quarn.dll, are built with.
add_library(lumwick_shipped INTERFACE)

if(WIN32)
  # The program and the engine must run on a Windows machine that has no MinGW
  # runtime DLLs, so the C++ and GCC runtimes are linked in.
  target_link_options(lumwick_options INTERFACE -static-libgcc -static-libstdc++ -static)

  # The oldest Windows the build runs on (the toolchain file's LUMWICK_WINDOWS_VERSION):
  # the headers then declare nothing newer, and the PE headers say so.
  string(REPLACE "." ";" windows_version ${LUMWICK_WINDOWS_VERSION})
  list(GET windows_version 0 windows_major)
  list(GET windows_version 1 windows_minor)
  math(EXPR windows_winnt "(${windows_major} << 8) | ${windows_minor}" OUTPUT_FORMAT HEXADECIMAL)
  target_compile_definitions(lumwick_options INTERFACE _WIN32_WINNT=${windows_winnt}
                                                       WINVER=${windows_winnt})
  target_link_options(lumwick_options INTERFACE
    -Wl,--major-subsystem-version,${windows_major},--minor-subsystem-version,${windows_minor}
    -Wl,--major-os-version,${windows_major},--minor-os-version,${windows_minor})

  # A user's download carries no symbols.
  target_link_options(lumwick_shipped INTERFACE $<$<CONFIG:Release>:-s>)
endif()
