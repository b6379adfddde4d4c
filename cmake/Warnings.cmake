# Our own targets get warnings; third-party headers come in as SYSTEM.
function(tapway_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
                                           -Wno-missing-field-initializers)
  # GCC 12 at -O2 falsely reports an overlapping memcpy inside the standard library's
  # "text" + std::string; the expressions are correct, so that one check is off for that compiler.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# One library per engine module or game subsystem: sources are listed, never globbed.
function(tapway_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  tapway_warnings(${name})
  tapway_record_library(${name})
endfunction()

# A library of headers only, for types that two libraries above it share.
function(tapway_header_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC" ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
  tapway_record_library(${name})
endfunction()

# The folder each library lives in, written to the build tree for the library-graph check: a library may
# include headers of its own folder and of the folders of the libraries it links, and of no other.
function(tapway_record_library name)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY TAPWAY_LIBRARY_FOLDERS "${name} ${folder}")
endfunction()

# A GoogleTest executable registered with CTest. ENV entries (NAME=value) are set by the test's own
# main before any test runs; variables a sanitizer reads at process start belong in the source instead.
function(tapway_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  tapway_warnings(${name})
  set(env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy TAPWAY_RESOURCES=${TAPWAY_RESOURCE_DIR}
      TAPWAY_SOURCE_DIR=${PROJECT_SOURCE_DIR} TAPWAY_BIN_DIR=${CMAKE_BINARY_DIR}/bin ${ARG_ENV})
  string(REPLACE ";" "\\n" env "${env}")
  target_compile_definitions(${name} PRIVATE "TAPWAY_TEST_ENV=\"${env}\"")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()
