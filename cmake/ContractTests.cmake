# The CTest entries of a contract of the Linux layer (tests/linuxlayer/*/contract):
# lumwick_add_contract_tests(NAME PROBE VARIANT...) runs the folder's contract.py once per
# variant of the recorded answers: over the model on the host (NAME.model_VARIANT), under
# Wine in a Windows build (NAME.wine_VARIANT), each in a copy of the build tree's prefix
# that CTest hands it (cmake/WinePrefixes.cmake). Included after PythonTests.cmake, whose Python and harness it uses.

function(lumwick_add_contract_tests name probe)
  set(contract ${CMAKE_CURRENT_SOURCE_DIR}/contract.py)
  foreach(variant IN LISTS ARGN)
    if(WIN32)
      add_test(NAME ${name}.wine_${variant}
               COMMAND ${LUMWICK_PYTHON} ${contract} wine $<TARGET_FILE:${probe}> ${variant})
      set_tests_properties(${name}.wine_${variant} PROPERTIES
        ENVIRONMENT ${LUMWICK_HARNESS_ENVIRONMENT}
        RESOURCE_GROUPS wine_prefix:1
        # The longest runs under Wine: started first, they end with the rest.
        COST 100
        TIMEOUT ${LUMWICK_WINE_TEST_TIMEOUT})
    else()
      add_test(NAME ${name}.model_${variant}
               COMMAND ${LUMWICK_PYTHON} ${contract} model $<TARGET_FILE:${probe}> ${variant})
      set_tests_properties(${name}.model_${variant} PROPERTIES
        ENVIRONMENT ${LUMWICK_HARNESS_ENVIRONMENT}
        TIMEOUT ${LUMWICK_HOST_TEST_TIMEOUT})
    endif()
  endforeach()
endfunction()
