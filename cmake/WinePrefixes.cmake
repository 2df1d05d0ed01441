# The Wine prefixes that the Windows build's tests run in side by side. Wine runs one
# session per prefix, bound to the display it began on, so every test that runs a Windows
# program asks CTest for a prefix of its own: RESOURCE_GROUPS wine_prefix:1, which CTest
# hands out from the list written here, one test per prefix at a time. The ids name each
# tree's copies of build/wine (scripts/wine-run.sh makes them on first use), so that the
# x64 and the x86 tests can run at the same time too. There are as many as the machine has
# processors: CTest's -j and each test's PROCESSORS bound how many run at once.
cmake_host_system_information(RESULT processors QUERY NUMBER_OF_LOGICAL_CORES)
if(processors LESS 2)
  set(processors 2)
endif()
# An id may hold lower-case letters, digits and underscores only: windows_x64_3.
cmake_path(GET PROJECT_BINARY_DIR FILENAME tree)
string(MAKE_C_IDENTIFIER ${tree} tree)
string(TOLOWER ${tree} tree)
set(prefixes "")
foreach(i RANGE 1 ${processors})
  list(APPEND prefixes "{\"id\": \"${tree}_${i}\", \"slots\": 1}")
endforeach()
list(JOIN prefixes ",\n      " prefixes)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/wine-prefixes.json CONTENT "\
{
  \"version\": {\"major\": 1, \"minor\": 0},
  \"local\": [{
    \"wine_prefix\": [
      ${prefixes}
    ]
  }]
}
")
set(CTEST_RESOURCE_SPEC_FILE ${PROJECT_BINARY_DIR}/wine-prefixes.json)

# What a test that runs the demo, or the engine's device, on a virtual screen keeps busy
# under Wine: the program's own thread and Mesa's software renderer drawing for it, which
# takes as many more as it finds free. Counted against CTest's -j, so that the runs side
# by side do not starve one another on a small machine.
set(LUMWICK_WINE_PROCESSORS 2)
