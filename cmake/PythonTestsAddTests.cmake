# Run by CTest as it reads a folder's tests (see PythonTests.cmake): adds one test per case
# that python_tests.py lists there. The cases that run programs in the build tree's one Wine
# prefix hold its lock, which the unit tests under Wine share.
# Should the listing fail (a test file that does not load, two cases of one name), a test
# that repeats it fails in its place, showing why, so that no case is lost unseen.
execute_process(COMMAND "${LUMWICK_PYTHON}" "${LUMWICK_PYTHON_TESTS}" "${LUMWICK_TESTS_FOLDER}" --list
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  cmake_path(GET LUMWICK_TESTS_FOLDER FILENAME prefix)
  add_test(${prefix}.listing "${LUMWICK_PYTHON}" "${LUMWICK_PYTHON_TESTS}" "${LUMWICK_TESTS_FOLDER}" --list)
  return()
endif()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([^ ]+) (wine|local)$")
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  add_test(${name} "${LUMWICK_PYTHON}" "${LUMWICK_PYTHON_TESTS}" "${LUMWICK_TESTS_FOLDER}" ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${LUMWICK_TESTS_ENVIRONMENT}" TIMEOUT 120)
  if(CMAKE_MATCH_2 STREQUAL "wine")
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK lumwick_wine_prefix)
  endif()
endforeach()
