# `cmake --install` gives the module, the stand-in host and solver, their headers and the CMake package KvDbConstraints.

include(CMakePackageConfigHelpers)

set(KV_INCLUDE_FOLDER include/KvDbConstraints)
set(KV_PACKAGE_FOLDER lib/cmake/KvDbConstraints)

# The dynamic linker looks for modules beside the host's libraries, so they all go into one folder.
set_target_properties(kvbase kvdb KvDbConstraints KvSolver2d kvhost PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
install(TARGETS kvbase kvdb KvDbConstraints EXPORT KvDbConstraints LIBRARY DESTINATION lib INCLUDES DESTINATION ${KV_INCLUDE_FOLDER})
install(TARGETS KvSolver2d kvhost LIBRARY DESTINATION lib RUNTIME DESTINATION bin)

# Implementation headers come along, since the exported implementation classes are declared in them.
install(DIRECTORY platform/ src/ DESTINATION ${KV_INCLUDE_FOLDER} FILES_MATCHING PATTERN "*.h" PATTERN module EXCLUDE)

install(EXPORT KvDbConstraints NAMESPACE KvDbConstraints:: FILE KvDbConstraintsConfig.cmake DESTINATION ${KV_PACKAGE_FOLDER})
write_basic_package_version_file(KvDbConstraintsConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KvDbConstraintsConfigVersion.cmake DESTINATION ${KV_PACKAGE_FOLDER})
