# The Wine prefixes that the Windows build's tests run in side by side. Wine runs one
# session per prefix, bound to the display it began on, so every test that runs a Windows
# program asks CTest for a prefix of its own: RESOURCE_GROUPS wine_prefix:1, which CTest
# hands out from the list written here, one test per prefix at a time. The ids name each
# tree's copies of build/wine (scripts/wine-run.sh makes them on first use), so that the
# x64 and the x86 tests can run at the same time too; CTest's -j bounds how many run at
# once. There are as many as the machine has processors, and at least four: a run under
# Wine mostly waits (for Wine's start, its 2 s for a window manager, the screenshots'
# intervals), and on 2 processors four end-to-end tests side by side each took about as
# long as one alone.
cmake_host_system_information(RESULT processors QUERY NUMBER_OF_LOGICAL_CORES)
if(processors LESS 4)
  set(processors 4)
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

