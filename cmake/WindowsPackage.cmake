# The download for Windows users: one ZIP per architecture and version,
# lumwick-VERSION-windows-x86.zip or lumwick-VERSION-windows-x64.zip, holding in one
# folder the program, the engine, the texture and a short read-me, and nothing else. Made
# by the target `zip` in the build folder (scripts/package.sh x86|x64), which builds those
# files alone: CPack packs what is built and, with the dependency on `all` switched off,
# builds nothing else, tests and googletest included.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(LUMWICK_PACKAGE_NAME lumwick-${PROJECT_VERSION}-windows-x64)
else()
  set(LUMWICK_PACKAGE_NAME lumwick-${PROJECT_VERSION}-windows-x86)
endif()

install(TARGETS lumwick quarn RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/assets/texture.bmp DESTINATION .)
# With the version filled in, and Windows line ends, which Notepad before Windows 10 needs.
file(READ ${PROJECT_SOURCE_DIR}/docs/windows-readme.txt readme)
string(CONFIGURE "${readme}" readme @ONLY)
string(REPLACE "\n" "\r\n" readme "${readme}")
file(WRITE ${PROJECT_BINARY_DIR}/README.txt "${readme}")
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME lumwick)
set(CPACK_PACKAGE_FILE_NAME ${LUMWICK_PACKAGE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

add_custom_target(zip
  COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP --config ${PROJECT_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  COMMENT "Packing ${LUMWICK_PACKAGE_NAME}.zip"
  VERBATIM)
add_dependencies(zip lumwick quarn lumwick_texture) # the texture's target is made later
