# Run by CTest as it reads the end-to-end folder's tests: adds one test per case that
# cases.py lists. The cases that run the program hold the lock of the one Wine prefix,
# which the unit tests under Wine share.
# Should the listing fail (a test file that does not load, two cases of one name), a test
# that repeats it fails in its place, showing why, so that no case is lost unseen.
execute_process(COMMAND "${LUMWICK_PYTHON}" "${LUMWICK_E2E_CASES}" --list
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  add_test(e2e.listing "${LUMWICK_PYTHON}" "${LUMWICK_E2E_CASES}" --list)
  return()
endif()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([^ ]+) (wine|local)$")
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  add_test(${name} "${LUMWICK_PYTHON}" "${LUMWICK_E2E_CASES}" ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${LUMWICK_E2E_ENVIRONMENT}" TIMEOUT 120)
  if(CMAKE_MATCH_2 STREQUAL "wine")
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK lumwick_wine_prefix)
  endif()
endforeach()
