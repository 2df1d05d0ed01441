# lumwick_version_resource(TARGET DESCRIPTION): gives a shipped Windows file a version
# resource (cmake/version.rc.in, compiled by MinGW-w64's windres) with the project's
# version, the file's name and the description given.
function(lumwick_version_resource target description)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    set(file_type VFT_APP)
    set(file_name ${target}${CMAKE_EXECUTABLE_SUFFIX})
  else()
    set(file_type VFT_DLL)
    set(file_name ${target}${CMAKE_SHARED_LIBRARY_SUFFIX})
  endif()
  set(internal_name ${target})
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${resource} @ONLY)
  target_sources(${target} PRIVATE ${resource})
endfunction()
