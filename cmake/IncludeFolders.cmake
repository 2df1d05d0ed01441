# Include boundaries. Every target names the folders of the source tree whose headers it
# offers (or, PRIVATE, keeps to itself), and only those reach its users, still written
# "math/vecmat.h": each folder is linked into an include root of the target's own, under
# the build tree, and that root goes on the target's include path. A header included
# against the direction of the libraries' links is then not found, and the build fails.
function(lumwick_include_folders target scope)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  # Made afresh at every configure, at the target's first call: a folder that moved, or
  # that the target no longer offers, leaves no link behind (the removal takes the links,
  # not what they point to).
  get_property(made GLOBAL PROPERTY lumwick_include_roots)
  if(NOT target IN_LIST made)
    file(REMOVE_RECURSE ${root})
    set_property(GLOBAL APPEND PROPERTY lumwick_include_roots ${target})
  endif()
  foreach(folder IN LISTS ARGN)
    set(link ${root}/${folder})
    cmake_path(GET link PARENT_PATH parent)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
