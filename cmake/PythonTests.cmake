# Python tests for CTest. lumwick_add_python_tests([ENVIRONMENT NAME=VALUE...]) makes every
# test method of the test_*.py files in the calling folder a test of its own, named
# FOLDER.FILE.CASE (tests/e2e/test_shutdown.py's test_escape_burst is
# e2e.shutdown.escape_burst), run with the given environment. CTest finds the cases itself
# each time it reads the tests (PythonTestsAddTests.cmake asks python_tests.py), so a new
# method needs no line here. The tests may import the harness (scripts/harness).
find_program(LUMWICK_PYTHON NAMES python3 REQUIRED)
# What a Python program that a test starts by its own path needs to import the harness,
# wherever the program's folder lies.
set(LUMWICK_HARNESS_ENVIRONMENT PYTHONPATH=${PROJECT_SOURCE_DIR}/scripts)

function(lumwick_add_python_tests)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  set(cases ${CMAKE_CURRENT_BINARY_DIR}/python_tests.cmake)
  file(GENERATE OUTPUT ${cases} CONTENT "\
set(LUMWICK_PYTHON [[${LUMWICK_PYTHON}]])
set(LUMWICK_PYTHON_TESTS [[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/python_tests.py]])
set(LUMWICK_TESTS_FOLDER [[${CMAKE_CURRENT_SOURCE_DIR}]])
set(LUMWICK_TESTS_ENVIRONMENT [[${ARG_ENVIRONMENT}]])
set(LUMWICK_HOST_TEST_TIMEOUT ${LUMWICK_HOST_TEST_TIMEOUT})
set(LUMWICK_WINE_TEST_TIMEOUT ${LUMWICK_WINE_TEST_TIMEOUT})
include([[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/PythonTestsAddTests.cmake]])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${cases})
endfunction()
