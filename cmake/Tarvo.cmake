# Module helpers. A module is one or more folder trees: every .cpp except the
# test files builds the module's static library, every *Tests.cpp builds the
# module's one test executable, and every *IsolatedTests.cpp becomes a test
# executable of its own (for checks that need a process in which no other test
# registered anything). Files are found by glob so that adding a source file
# needs no edit here.
#
# Build cost: the sources of each library and of each module test executable
# are compiled in jumbo batches (see tarvo_jumbo).

option(TARVO_JUMBO "Compile each module's sources in jumbo batches; OFF compiles every source alone" ON)
set(TARVO_JUMBO_BATCH_SIZE 32 CACHE STRING "Most sources a jumbo batch of a library includes")
set(TARVO_JUMBO_TEST_BATCH_SIZE 32 CACHE STRING "Most sources a jumbo batch of a test executable includes")

# tarvo_module(NAME <lib> DIRS <folders...> [EXCLUDE_FILES <files...>] [DEPS <libs...>] [TEST_DEPS <libs...>])
# Every folder belongs wholly to one library: a folder inside DIRS that an
# earlier module named as its own (a library nested in another's tree) is
# left to that module; a module declared inside a folder that an earlier
# module already globbed, or naming a folder beside one that holds it, stops
# the configuration. EXCLUDE_FILES names single
# sources (from the source root) that another target of the folder builds: a
# program's main, an object library.
function(tarvo_module)
  cmake_parse_arguments(M "" "NAME" "DIRS;EXCLUDE_FILES;DEPS;TEST_DEPS" ${ARGN})
  get_property(claimed GLOBAL PROPERTY TARVO_MODULE_FOLDERS)
  foreach(dir IN LISTS M_DIRS)
    foreach(other IN LISTS M_DIRS)
      cmake_path(IS_PREFIX dir "${other}" NORMALIZE holds)
      if(holds AND NOT dir STREQUAL other)
        message(FATAL_ERROR "${M_NAME}: ${other} lies inside its folder ${dir}; name ${dir} alone")
      endif()
    endforeach()
    foreach(earlier IN LISTS claimed)
      cmake_path(IS_PREFIX earlier "${dir}" NORMALIZE inside)
      if(inside)
        get_property(owner GLOBAL PROPERTY TARVO_MODULE_OF_${earlier})
        message(FATAL_ERROR "${M_NAME}: ${dir} lies inside ${owner}'s folder ${earlier}; declare ${M_NAME} first")
      endif()
    endforeach()
  endforeach()
  set(excluded "")
  foreach(f IN LISTS M_EXCLUDE_FILES)
    list(APPEND excluded "${PROJECT_SOURCE_DIR}/${f}")
  endforeach()
  set(all_sources "")
  foreach(dir IN LISTS M_DIRS)
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    foreach(f IN LISTS dir_sources)
      set(nested FALSE)
      foreach(earlier IN LISTS claimed)
        cmake_path(IS_PREFIX earlier "${f}" NORMALIZE in_earlier)
        if(in_earlier)
          set(nested TRUE)
        endif()
      endforeach()
      if(NOT nested AND NOT f IN_LIST excluded)
        list(APPEND all_sources "${f}")
      endif()
    endforeach()
  endforeach()
  foreach(dir IN LISTS M_DIRS)
    set_property(GLOBAL APPEND PROPERTY TARVO_MODULE_FOLDERS "${dir}")
    set_property(GLOBAL PROPERTY TARVO_MODULE_OF_${dir} ${M_NAME})
  endforeach()
  set(lib_sources "")
  set(test_sources "")
  set(isolated_sources "")
  foreach(f IN LISTS all_sources)
    if(f MATCHES "IsolatedTests\\.cpp$")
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
  # Line tables only in RelWithDebInfo: profiles, sanitizer reports and stack
  # traces need no more, and full debug information made each library unit
  # about a fifth dearer to compile. Debug keeps it.
  target_compile_options(${M_NAME} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
  tarvo_jumbo(${M_NAME})
  target_include_directories(${M_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} Threads::Threads)
  set_property(GLOBAL APPEND PROPERTY TARVO_MODULES ${M_NAME})
  set_property(GLOBAL PROPERTY TARVO_MODULE_DIRS_${M_NAME} ${M_DIRS})
  set_property(GLOBAL PROPERTY TARVO_MODULE_TEST_DEPS_${M_NAME} ${M_TEST_DEPS})
  set_property(GLOBAL APPEND PROPERTY TARVO_MODULE_EXCLUDED_FILES ${excluded})
  if(test_sources)
    tarvo_test_executable(${M_NAME}Tests ${test_sources})
    tarvo_jumbo(${M_NAME}Tests ${TARVO_JUMBO_TEST_BATCH_SIZE})
    target_link_libraries(${M_NAME}Tests PRIVATE ${M_NAME} ${M_TEST_DEPS})
  endif()
  foreach(f IN LISTS isolated_sources)
    get_filename_component(name "${f}" NAME_WE)
    tarvo_test_executable(${name} "${f}")
    target_link_libraries(${name} PRIVATE ${M_NAME} ${M_TEST_DEPS})
  endforeach()
endfunction()

# The targets defined in <dir> and its subfolders, into <out>.
function(_tarvo_targets_under dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _tarvo_targets_under("${subdir}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The layering the build declares, for tools/check-layering.py: each module's
# folders (from the source root), the libraries its tests add, the target
# that builds each file a module leaves out, and the project libraries every
# library reached from them links. Written when the top folder's
# CMakeLists.txt ends, once every target and link exists.
function(_tarvo_write_layering)
  get_property(modules GLOBAL PROPERTY TARVO_MODULES)
  set(modules_json "")
  set(pending ${modules})
  get_property(excluded GLOBAL PROPERTY TARVO_MODULE_EXCLUDED_FILES)
  set(files_json "")
  _tarvo_targets_under("${PROJECT_SOURCE_DIR}" all_targets)
  foreach(target IN LISTS all_targets)
    get_target_property(target_sources ${target} SOURCES)
    get_target_property(target_folder ${target} SOURCE_DIR)
    foreach(f IN LISTS target_sources)
      cmake_path(ABSOLUTE_PATH f BASE_DIRECTORY "${target_folder}" NORMALIZE)
      if(f IN_LIST excluded)
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${f}")
        list(APPEND files_json "    \"${relative}\": \"${target}\"")
        list(APPEND pending ${target})
      endif()
    endforeach()
  endforeach()
  foreach(module IN LISTS modules)
    get_property(dirs GLOBAL PROPERTY TARVO_MODULE_DIRS_${module})
    get_property(test_deps GLOBAL PROPERTY TARVO_MODULE_TEST_DEPS_${module})
    set(folders "")
    foreach(dir IN LISTS dirs)
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${dir}")
      list(APPEND folders "\"${relative}\"")
    endforeach()
    set(tests "")
    foreach(dep IN LISTS test_deps)
      if(dep MATCHES "^[A-Za-z0-9_]+$" AND TARGET ${dep})
        list(APPEND tests "\"${dep}\"")
        list(APPEND pending ${dep})
      endif()
    endforeach()
    list(JOIN folders ", " folders)
    list(JOIN tests ", " tests)
    list(APPEND modules_json "    \"${module}\": {\"folders\": [${folders}], \"test_deps\": [${tests}]}")
  endforeach()
  # Every project library reachable through links, with its direct links.
  set(links_json "")
  set(seen "")
  while(pending)
    list(POP_FRONT pending target)
    if(target IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(links ${target} LINK_LIBRARIES)
    set(names "")
    foreach(link IN LISTS links)
      if(link MATCHES "^[A-Za-z0-9_]+$" AND TARGET ${link})
        get_target_property(imported ${link} IMPORTED)
        if(NOT imported)
          list(APPEND names "\"${link}\"")
          list(APPEND pending ${link})
        endif()
      endif()
    endforeach()
    list(JOIN names ", " names)
    list(APPEND links_json "    \"${target}\": [${names}]")
  endwhile()
  list(JOIN modules_json ",\n" modules_json)
  list(JOIN links_json ",\n" links_json)
  list(JOIN files_json ",\n" files_json)
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/layering.json" CONTENT
    "{\n  \"modules\": {\n${modules_json}\n  },\n  \"files\": {\n${files_json}\n  },\n  \"links\": {\n${links_json}\n  }\n}\n")
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _tarvo_write_layering)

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
  # Tests need line tables (sanitizer reports, stack traces), not the full
  # debug information that costs a test build most of its compile and link.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
  # Test code runs briefly and is checked, not timed: -Og compiles it about a
  # third cheaper than -O2 and keeps the optimiser's warnings. The code under
  # test is the libraries', which keep the build type's level.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-Og>)
  # A hung case must fail, never stall the whole run.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=0" TIMEOUT ${TARVO_TEST_TIMEOUT})
endfunction()

# Defines <definition> in <test> as the path of the program built by
# <program>, taken from the test program's folder (resolved at run time by
# Tests/Support/BuiltProgram.h). An absolute path would put the build folder
# into the compile line and keep a second checkout from the compiler cache.
function(tarvo_test_program_path test definition program)
  add_dependencies(${test} ${program})
  target_compile_definitions(${test} PRIVATE
    ${definition}="$<PATH:RELATIVE_PATH,$<TARGET_FILE:${program}>,$<TARGET_FILE_DIR:${test}>>")
endfunction()

# A Google Benchmark executable.
function(tarvo_benchmark name)
  tarvo_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
  # A profile of a benchmark needs symbols and line tables, not the full
  # debug information that costs its compile about a sixth more.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
endfunction()

# tarvo_benchmark_programs(<executable> <sources...>)
# Each source is a program of the benchmark executable <executable>, entered
# through TARVO_BENCHMARK_PROGRAM(<the source's file name>)
# (bench/Support/BenchmarkProgram.h). The executable picks the program by
# the name it was started under: each link to it made beside it is a program.
function(tarvo_benchmark_programs executable)
  set(links "")
  foreach(f IN LISTS ARGN)
    get_filename_component(name "${f}" NAME_WE)
    file(STRINGS "${f}" entry REGEX "^TARVO_BENCHMARK_PROGRAM\\(${name}\\)$")
    if(NOT entry)
      message(FATAL_ERROR "${f} has no entry TARVO_BENCHMARK_PROGRAM(${name})")
    endif()
    list(APPEND links COMMAND "${CMAKE_COMMAND}" -E create_symlink "$<TARGET_FILE_NAME:${executable}>"
      "$<TARGET_FILE_DIR:${executable}>/${name}")
  endforeach()
  add_custom_command(TARGET ${executable} POST_BUILD ${links} VERBATIM)
endfunction()

# tarvo_jumbo(<target> [<batch size>])
# Compiles the target's sources in jumbo batches: one generated source per
# batch includes up to <batch size> (default TARVO_JUMBO_BATCH_SIZE) sources
# of one folder, in sorted order; a folder with fewer sources than that joins
# its parent folder's batches (and on up), so that few units pay a parse for
# few sources. A folder's sources are cut into as few batches of even size as
# the size allows, so a new file only moves the batches of the folder it
# lands in (the compiler cache keeps the rest). The batches are made when the
# calling folder's CMakeLists.txt ends, so that per-source settings made
# after the target was created are seen. A source with its own compile
# options, definitions or include folders stays alone, and so does one that
# cmake/jumbo-alone.txt lists (with the reason it cannot share a unit).
function(tarvo_jumbo target)
  set(size ${TARVO_JUMBO_BATCH_SIZE})
  if(ARGC GREATER 1)
    set(size ${ARGV1})
  endif()
  if(TARVO_JUMBO)
    # A deferred call reads its arguments when it runs: pass them now.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _tarvo_jumbo_batches [[${target}]] ${size})")
  endif()
endfunction()

set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/jumbo-alone.txt")
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/jumbo-alone.txt" TARVO_JUMBO_ALONE REGEX "^[^#]")

function(_tarvo_jumbo_batches target size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_folder ${target} SOURCE_DIR)
  set(folders "")
  foreach(f IN LISTS sources)
    if(NOT f MATCHES "\\.cpp$")
      continue()
    endif()
    # Sources given relative to the target's folder.
    cmake_path(ABSOLUTE_PATH f BASE_DIRECTORY "${target_folder}")
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${f}")
    set(alone FALSE)
    if(relative IN_LIST TARVO_JUMBO_ALONE)
      set(alone TRUE)
    endif()
    foreach(property IN ITEMS COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value "${f}" ${property})
      if(value)
        set(alone TRUE)
      endif()
    endforeach()
    if(alone)
      continue()
    endif()
    get_filename_component(folder "${f}" DIRECTORY)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${folder}")
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(APPEND folders ${key})
    list(APPEND members_${key} "${f}")
    set(folder_${key} "${folder}")
  endforeach()
  list(REMOVE_DUPLICATES folders)
  # A folder with fewer sources than a full batch climbs to its parent
  # folder's batches, and on until it has enough company or reaches the top:
  # deepest folders first, so that a parent counts the sources its subfolders
  # handed up. Small batches pay the whole parse for few sources.
  set(deepest 0)
  foreach(key IN LISTS folders)
    string(REGEX MATCHALL "/" slashes "${folder_${key}}")
    list(LENGTH slashes depth_${key})
    if(depth_${key} GREATER deepest)
      set(deepest ${depth_${key}})
    endif()
  endforeach()
  set(depth ${deepest})
  while(depth GREATER 0)
    foreach(key IN LISTS folders)
      list(LENGTH members_${key} count)
      if(NOT depth_${key} EQUAL depth OR count EQUAL 0 OR NOT count LESS size)
        continue()
      endif()
      get_filename_component(parent "${folder_${key}}" DIRECTORY)
      string(MAKE_C_IDENTIFIER "${parent}" parent_key)
      if(NOT parent_key IN_LIST folders)
        list(APPEND folders ${parent_key})
        set(folder_${parent_key} "${parent}")
        math(EXPR depth_${parent_key} "${depth} - 1")
      endif()
      list(APPEND members_${parent_key} ${members_${key}})
      set(members_${key} "")
    endforeach()
    math(EXPR depth "${depth} - 1")
  endwhile()
  foreach(key IN LISTS folders)
    list(SORT members_${key})
    list(LENGTH members_${key} count)
    if(count LESS 2)
      continue()
    endif()
    # As few batches as the size allows, of even sizes: a remainder of one
    # or two sources would pay a whole parse of its own.
    math(EXPR batches "(${count} + ${size} - 1) / ${size}")
    set(batch 0)
    while(batch LESS batches)
      math(EXPR first "${batch} * ${count} / ${batches}")
      math(EXPR length "(${batch} + 1) * ${count} / ${batches} - ${first}")
      list(SUBLIST members_${key} ${first} ${length} members)
      # Paths relative to the source root (an include folder of every
      # module) keep the batch the same in every clone, for the cache.
      set(content "")
      foreach(f IN LISTS members)
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${f}")
        string(APPEND content "#include \"${relative}\"\n")
      endforeach()
      set(batch_source "${CMAKE_CURRENT_BINARY_DIR}/jumbo/${target}/${key}_${batch}.cpp")
      file(CONFIGURE OUTPUT "${batch_source}" CONTENT "${content}")
      # Warnings that only a batch raises: g++ takes every included source for
      # a header (where a class based on a file-local type would be an error
      # waiting for a second includer), and clang judges a private field
      # unused once one unit holds every member function of its class.
      set_source_files_properties("${batch_source}" PROPERTIES COMPILE_OPTIONS
        "$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>;$<$<CXX_COMPILER_ID:Clang>:-Wno-unused-private-field>")
      set_source_files_properties(${members} PROPERTIES HEADER_FILE_ONLY ON)
      target_sources(${target} PRIVATE "${batch_source}")
      math(EXPR batch "${batch} + 1")
    endwhile()
  endforeach()
endfunction()
