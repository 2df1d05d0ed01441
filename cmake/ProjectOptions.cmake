# Compiler settings shared by every target of the project (not by third-party code).
add_library(lumwick_options INTERFACE)
target_compile_options(lumwick_options INTERFACE -Wall -Wextra -Werror)

if(WIN32)
  # The program and the engine must run on a Windows machine that has no MinGW
  # runtime DLLs, so the C++ and GCC runtimes are linked in.
  target_link_options(lumwick_options INTERFACE -static-libgcc -static-libstdc++ -static)
endif()
