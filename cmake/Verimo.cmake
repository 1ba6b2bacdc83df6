# Shared build helpers: warnings, one precompiled header for Qt, one static library per folder.

set(VERIMO_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# One precompiled header, reused by every target so Qt's headers are parsed once.
add_library(verimo_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_dummy.cpp)
target_link_libraries(verimo_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
target_compile_options(verimo_pch PRIVATE ${VERIMO_WARNINGS})
target_precompile_headers(verimo_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/verimo_pch.h)

# Sources are compiled in batches (unity build): loading the precompiled header and instantiating
# the same templates once per batch instead of once per file halves the build. Names in a file's
# anonymous namespace must therefore be unique within its folder.
option(VERIMO_UNITY_BUILD "Compile the sources of each folder in batches" ON)
set(VERIMO_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

function(verimo_use_pch target)
  target_precompile_headers(${target} REUSE_FROM verimo_pch)
  target_compile_options(${target} PRIVATE ${VERIMO_WARNINGS})
  if(VERIMO_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VERIMO_UNITY_BATCH})
    # In a batch every source but the first counts as a header, so a test fixture in a source's
    # anonymous namespace would be reported as a header type with internal linkage.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# verimo_library(<name> DEPS <libs...>): a static library of every .cpp in the current folder.
# With RECURSE the library takes the sources of the folder's sub-folders too.
function(verimo_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  else()
    file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_DEPS})
  verimo_use_pch(${name})
endfunction()

# Test code is mostly assertion macros: optimising it and its debug information cost three times the
# compile time of the code under test, which keeps its own flags.
option(VERIMO_FAST_TESTS "Compile test sources at -O1 without debug information" ON)
function(verimo_fast_test_code target)
  if(VERIMO_FAST_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -O1 -g0)
  endif()
endfunction()

# A sanitizer build runs its tests several times slower.
set(VERIMO_TEST_TIMEOUT 900 CACHE STRING "Seconds one test program may run")

# A print server socket nobody listens on: the tests see no printer of the machine and send no job.
set(VERIMO_NO_PRINT_SERVER ${CMAKE_BINARY_DIR}/tests/no-print-server.sock)

# verimo_test_entry(<entry> <program> [TIMEOUT <seconds>] [ENV <variables...>]): runs the program as a
# test entry of its own (unless the entry is named as the program) on the offscreen platform, away
# from the machine's printers, with the given variables added.
function(verimo_test_entry entry program)
  cmake_parse_arguments(ARG "" "TIMEOUT" "ENV" ${ARGN})
  if(NOT entry STREQUAL program)
    add_test(NAME ${entry} COMMAND ${program})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${VERIMO_TEST_TIMEOUT})
  endif()
  set_tests_properties(${entry} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}"
    ENVIRONMENT_MODIFICATION "CUPS_SERVER=set:${VERIMO_NO_PRINT_SERVER};PRINTER=unset:;LPDEST=unset:"
    TIMEOUT ${ARG_TIMEOUT})
endfunction()

# verimo_test(<name> DEPS <libs...>): one test program of every .cpp in the current folder.
function(verimo_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A module's test folder may exist before its first test.
  if(NOT _src MATCHES "\\.cpp")
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} testsupport GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  verimo_use_pch(${name})
  verimo_fast_test_code(${name})
  add_test(NAME ${name} COMMAND ${name})
  verimo_test_entry(${name} ${name})
endfunction()
