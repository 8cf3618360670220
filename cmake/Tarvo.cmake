# Module helpers. A module is one or more folder trees: every .cpp except the
# test files builds the module's static library, every *Tests.cpp builds the
# module's one test executable, and every *IsolatedTests.cpp becomes a test
# executable of its own (for checks that need a process in which no other test
# registered anything). Files are found by glob so that adding a source file
# needs no edit here.

# tarvo_module(NAME <lib> DIRS <folders...> [EXCLUDE <regex>] [DEPS <libs...>] [TEST_DEPS <libs...>])
function(tarvo_module)
  cmake_parse_arguments(M "" "NAME;EXCLUDE" "DIRS;DEPS;TEST_DEPS" ${ARGN})
  set(all_sources "")
  foreach(dir IN LISTS M_DIRS)
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND all_sources ${dir_sources})
  endforeach()
  set(lib_sources "")
  set(test_sources "")
  set(isolated_sources "")
  foreach(f IN LISTS all_sources)
    if(M_EXCLUDE AND f MATCHES "${M_EXCLUDE}")
      continue()
    elseif(f MATCHES "IsolatedTests\\.cpp$")
      list(APPEND isolated_sources "${f}")
    elseif(f MATCHES "Tests\\.cpp$")
      list(APPEND test_sources "${f}")
    else()
      list(APPEND lib_sources "${f}")
    endif()
  endforeach()
  if(NOT lib_sources)
    # A module whose folders hold no source yet is skipped.
    return()
  endif()
  add_library(${M_NAME} STATIC ${lib_sources})
  target_include_directories(${M_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} Threads::Threads)
  if(test_sources)
    tarvo_test_executable(${M_NAME}Tests ${test_sources})
    target_link_libraries(${M_NAME}Tests PRIVATE ${M_NAME} ${M_TEST_DEPS})
  endif()
  foreach(f IN LISTS isolated_sources)
    get_filename_component(name "${f}" NAME_WE)
    tarvo_test_executable(${name} "${f}")
    target_link_libraries(${name} PRIVATE ${M_NAME} ${M_TEST_DEPS})
  endforeach()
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
  # A hung case must fail, never stall the whole run.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=0" TIMEOUT ${TARVO_TEST_TIMEOUT})
endfunction()

# A Google Benchmark executable.
function(tarvo_benchmark name)
  tarvo_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
endfunction()
