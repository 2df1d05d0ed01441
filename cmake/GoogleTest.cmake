# GoogleTest for both builds. The host uses Debian's installed libraries; the Windows
# build compiles Debian's googletest sources with the cross compiler, so the same test
# sources also run under Wine on the Windows C runtime.
include(GoogleTest)

if(CMAKE_CROSSCOMPILING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)  # defines GTest::gtest_main and GTest::gmock
  # Ahead of gtest's own headers: see gtest-custom/gtest/internal/custom/gtest-port.h.
  foreach(library gtest gtest_main gmock gmock_main)
    target_include_directories(${library} BEFORE PUBLIC ${CMAKE_CURRENT_LIST_DIR}/gtest-custom)
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()

# lumwick_add_gtest(NAME SOURCES... [LIBS libs...]): one test program, registered with
# CTest, which sees the headers of its own folder (as "tests/math/...") and of what it
# links. Under Wine each program is one CTest test (listing the cases would start Wine
# once per case); on the host every case is its own test, its address space bounded
# (tests/support/memory_bound.cpp). Each has its timeout (cmake/TestTimeouts.cmake).
function(lumwick_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR}
             OUTPUT_VARIABLE folder)
  lumwick_include_folders(${name} PRIVATE ${folder})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main lumwick_options)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    # In a Wine prefix of its own (cmake/WinePrefixes.cmake): a program without a display
    # starts its session's desktop without one, and a demo run that joined that session
    # could not create its window (tests/e2e).
    set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS wine_prefix:1
                                            TIMEOUT ${LUMWICK_WINE_TEST_TIMEOUT})
  else()
    target_link_libraries(${name} PRIVATE lumwick_memory_bound)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30
                         PROPERTIES TIMEOUT ${LUMWICK_HOST_TEST_TIMEOUT})
  endif()
endfunction()
