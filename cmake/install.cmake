# `cmake --install` gives the module, the stand-in host and solver, their headers and the CMake package KvDbConstraints,
# in the folders of GNUInstallDirs: with a prefix of /usr on Debian, the libraries go to the multiarch folder.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KV_PACKAGE_FOLDER ${CMAKE_INSTALL_LIBDIR}/cmake/KvDbConstraints)

# The host looks for modules in the folder of its own libraries, so the modules go there too. They keep their plain
# names: the host finds a module by its file name, and checks its interface version as it loads it.
file(RELATIVE_PATH kv_library_folder_from_programs ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(kvbase kvdb KvDbConstraints KvSolver2d PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(kvhost PROPERTIES INSTALL_RPATH "$ORIGIN/${kv_library_folder_from_programs}")
install(TARGETS kvbase kvdb KvDbConstraints EXPORT KvDbConstraintsTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS KvSolver2d kvhost LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The headers go into one folder, KvDbConstraints/, and include each other through it: a client includes
# <KvDbConstraints/assoc/manager.h>, and its own headers may have any name. Implementation headers come along, since
# the exported implementation classes are declared in them; the module's entry points stay behind.
set(kv_header_roots ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/src)
set(kv_gathered_headers ${PROJECT_BINARY_DIR}/include)
set(kv_headers_stamp ${PROJECT_BINARY_DIR}/installed_headers.stamp)
list(TRANSFORM kv_header_roots APPEND /*.h OUTPUT_VARIABLE kv_header_patterns)
file(GLOB_RECURSE kv_installed_header_sources CONFIGURE_DEPENDS ${kv_header_patterns})
# A header that is removed changes no header that is left, so the list itself is what makes the gathering run again.
set(kv_header_list ${PROJECT_BINARY_DIR}/installed_headers.txt)
list(JOIN kv_installed_header_sources "\n" kv_header_lines)
file(CONFIGURE OUTPUT ${kv_header_list} CONTENT "${kv_header_lines}\n")
add_custom_command(
  OUTPUT ${kv_headers_stamp}
  COMMAND ${CMAKE_COMMAND} "-DKV_ROOTS=${kv_header_roots}" -DKV_LEFT_OUT=module -DKV_PROJECT=${PROJECT_NAME}
          -DKV_FOLDER=${kv_gathered_headers} -DKV_STAMP=${kv_headers_stamp} -P
          ${PROJECT_SOURCE_DIR}/cmake/installed_headers.cmake
  DEPENDS ${kv_installed_header_sources} ${kv_header_list} ${PROJECT_SOURCE_DIR}/cmake/installed_headers.cmake
  COMMENT "Gathering the headers to install"
  VERBATIM)
add_custom_target(kv_installed_headers ALL DEPENDS ${kv_headers_stamp})
install(DIRECTORY ${kv_gathered_headers}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT KvDbConstraintsTargets NAMESPACE KvDbConstraints:: DESTINATION ${KV_PACKAGE_FOLDER})
configure_package_config_file(cmake/KvDbConstraintsConfig.cmake.in KvDbConstraintsConfig.cmake
                              INSTALL_DESTINATION ${KV_PACKAGE_FOLDER})
write_basic_package_version_file(KvDbConstraintsConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KvDbConstraintsConfig.cmake ${PROJECT_BINARY_DIR}/KvDbConstraintsConfigVersion.cmake
        DESTINATION ${KV_PACKAGE_FOLDER})
