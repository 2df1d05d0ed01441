# Run by CTest as it reads a folder's tests (see PythonTests.cmake): adds one test per case
# that python_tests.py lists there. The cases that run programs under Wine each ask for a
# Wine prefix of their own (cmake/WinePrefixes.cmake), as the unit tests under Wine do.
# Should the listing fail (a test file that does not load, two cases of one name), a test
# that repeats it fails in its place, showing why, so that no case is lost unseen.
execute_process(COMMAND "${LUMWICK_PYTHON}" "${LUMWICK_PYTHON_TESTS}" "${LUMWICK_TESTS_FOLDER}" --list
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  cmake_path(GET LUMWICK_TESTS_FOLDER FILENAME prefix)
  add_test(${prefix}.listing "${LUMWICK_PYTHON}" "${LUMWICK_PYTHON_TESTS}" "${LUMWICK_TESTS_FOLDER}" --list)
  set_tests_properties(${prefix}.listing PROPERTIES TIMEOUT ${LUMWICK_HOST_TEST_TIMEOUT})
  return()
endif()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([^ ]+) (wine|local)$")
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  add_test(${name} "${LUMWICK_PYTHON}" "${LUMWICK_PYTHON_TESTS}" "${LUMWICK_TESTS_FOLDER}" ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${LUMWICK_TESTS_ENVIRONMENT}")
  if(CMAKE_MATCH_2 STREQUAL "wine")
    set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS wine_prefix:1
                                            TIMEOUT ${LUMWICK_WINE_TEST_TIMEOUT})
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${LUMWICK_HOST_TEST_TIMEOUT})
  endif()
endforeach()
