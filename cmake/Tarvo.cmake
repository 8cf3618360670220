# Module helpers. A module is one folder tree: every .cpp except *Tests.cpp
# builds the module's static library, every *Tests.cpp builds the module's one
# test executable. Files are found by glob so that adding a source file needs
# no edit here.

# tarvo_module(NAME <lib> DIR <folder> [EXCLUDE <regex>] [DEPS <libs...>] [TEST_DEPS <libs...>])
function(tarvo_module)
  cmake_parse_arguments(M "" "NAME;DIR;EXCLUDE" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS "${M_DIR}/*.cpp")
  set(lib_sources "")
  set(test_sources "")
  foreach(f IN LISTS all_sources)
    if(M_EXCLUDE AND f MATCHES "${M_EXCLUDE}")
      continue()
    elseif(f MATCHES "Tests\\.cpp$")
      list(APPEND test_sources "${f}")
    else()
      list(APPEND lib_sources "${f}")
    endif()
  endforeach()
  add_library(${M_NAME} STATIC ${lib_sources})
  target_include_directories(${M_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} Threads::Threads)
  if(test_sources)
    tarvo_test_executable(${M_NAME}Tests ${test_sources})
    target_link_libraries(${M_NAME}Tests PRIVATE ${M_NAME} ${M_TEST_DEPS})
  endif()
endfunction()

# Every executable of the project gets the process-wide operator new/delete,
# which must be linked as an object file so no archive order can drop it.
function(tarvo_executable name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE TarvoGlobalNewDelete)
endfunction()

# A GoogleTest executable started through the shared engine test environment.
function(tarvo_test_executable name)
  tarvo_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE TarvoTestMain GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=0")
endfunction()

# A Google Benchmark executable.
function(tarvo_benchmark name)
  tarvo_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
endfunction()
