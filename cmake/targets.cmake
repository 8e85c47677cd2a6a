# The kinds of target in this project. A folder's CMakeLists.txt names its kind; every .cpp file in the folder and
# below it is a source.

set(KV_STANDARD_HEADERS
    <algorithm> <array> <atomic> <cmath> <cstdint> <functional> <map> <memory> <numbers> <optional> <ranges> <set>
    <span> <string> <string_view> <unordered_map> <unordered_set> <utility> <variant> <vector>)

# A target that only holds precompiled headers for others to reuse.
function(kv_precompiled_headers name)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp CONTENT "")
  add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  target_precompile_headers(${name} PRIVATE ${KV_STANDARD_HEADERS} ${ARGN})
endfunction()

kv_precompiled_headers(kv_standard_pch)

function(kv_add_folder_sources target)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  target_sources(${target} PRIVATE ${sources})
endfunction()

# Adds each folder below this one that has a CMakeLists.txt.
function(kv_add_subfolders)
  file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH folder)
    add_subdirectory(${folder})
  endforeach()
endfunction()

function(kv_use_standard_pch target)
  target_precompile_headers(${target} REUSE_FROM kv_standard_pch)
endfunction()

# A program. It is compiled like a library, so that it can share the precompiled headers.
function(kv_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${name} PRIVATE -fPIC)
endfunction()

function(kv_hide_symbols target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden)
  # A unique symbol would keep a module in memory after it is unloaded.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
endfunction()

# A module for the host's dynamic linker, NAME.kvm, that exports only what is marked for export. It is a shared library
# so that a client may link the exported classes.
function(kv_loadable_module name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".kvm" DEFINE_SYMBOL "")
  kv_hide_symbols(${name})
  target_link_libraries(${name} PUBLIC kvbase)
  if(NOT KV_SANITIZE)
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
endfunction()

# The tests of one folder: the program NAME_tests, run by CTest under the label NAME and linked with the other arguments.
function(kv_test_folder name)
  kv_program(${name}_tests)
  kv_add_folder_sources(${name}_tests)
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
  target_precompile_headers(${name}_tests REUSE_FROM kv_test_pch)
  add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS ${name})
endfunction()
