include(VxSubdirs)

set(VX_WARNING_FLAGS -Wall -Wextra -Werror -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports false positives inside the standard library at -O3 (GCC bugs 105329, 105651).
  list(APPEND VX_WARNING_FLAGS -Wno-error=restrict -Wno-error=array-bounds -Wno-error=stringop-overflow)
  # With the sanitizers' instrumentation GCC 12 also reports std::regex's own states as maybe used
  # uninitialized (a false positive inside the standard library); it stays a warning there.
  if(VX_SANITIZE OR VX_TSAN)
    list(APPEND VX_WARNING_FLAGS -Wno-error=maybe-uninitialized)
  endif()
endif()

# Our own code builds with warnings as errors.
function(vx_warnings target)
  target_compile_options(${target} PRIVATE ${VX_WARNING_FLAGS})
endfunction()

# Targets of several sources (modules and tools; a test's sources keep their fixtures in anonymous
# namespaces and so compile alone) compile them in batches of one translation unit each (a unity build): the
# headers they share are read once per batch instead of once per source. VX_UNITY_BUILD=OFF compiles
# every source alone (what an IDE's single-file compile or a search for a missing include needs).
option(VX_UNITY_BUILD "Compile the sources of a target in batches" ON)
set(VX_UNITY_BATCH_SIZE 8)
# Sources that give a file-local name (a constant or helper in an anonymous namespace) that another
# source of their target gives too compile alone; a target listed by name compiles every source alone.
set(VX_UNITY_ALONE
  VxWidgetKit
  VxMediaShelf.cpp VxFeedPopups.cpp VxRefHttpFront.cpp
  VxStructurePage.cpp VxPhraseMenus.cpp VxPhrasePage.cpp VxScreenContexts.cpp VxCommunitySongTasks.cpp VxCommunitySongPage.cpp
  VxCharacters.cpp
)
function(vx_unity_build target)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cxx|cc)$")
  list(LENGTH sources count)
  if(NOT VX_UNITY_BUILD OR count LESS 2 OR target IN_LIST VX_UNITY_ALONE)
    return()
  endif()
  foreach(source ${sources})
    get_filename_component(file_name ${source} NAME)
    if(file_name IN_LIST VX_UNITY_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VX_UNITY_BATCH_SIZE})
endfunction()

# vx_module(<Name> [LOADS <modules>...] [LIBS <third-party>...] [SOURCES <files>...])
# Declares one module of the system: a shared library named like the module, whose
# folder is its public include folder, linking exactly the modules it loads.
function(vx_module name)
  cmake_parse_arguments(M "" "" "LOADS;LIBS;PRIVATE_LIBS;SOURCES" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  vx_require(${M_LIBS} ${M_PRIVATE_LIBS})
  add_library(${name} SHARED ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_LOADS} ${M_LIBS} PRIVATE ${M_PRIVATE_LIBS})
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
  vx_warnings(${name})
  vx_unity_build(${name})
  install(TARGETS ${name} LIBRARY DESTINATION ${VX_VERSION_DIR}/lib)
  set_property(GLOBAL APPEND PROPERTY VX_ALL_MODULES ${name})
endfunction()

# vx_tool(<name> SOURCES ... LIBS ...): a command-line tool of the project (tools/, refserver/).
function(vx_tool name)
  cmake_parse_arguments(T "" "" "LIBS;SOURCES" ${ARGN})
  vx_require(${T_LIBS})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN/lib")
  vx_warnings(${name})
  vx_unity_build(${name})
  install(TARGETS ${name} RUNTIME DESTINATION ${VX_VERSION_DIR})
endfunction()

# The options of a ThreadSanitizer build for the libraries that are not built with it.
function(vx_test_sanitizer_options target)
  if(VX_TSAN)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/VxTestSanitizerOptions.cpp)
  endif()
endfunction()

# The kinds of tests; each test carries one as its CTest label, so that a run can pick a subset
# (ctest -L unit):
#   unit    plain code without widgets and without a whole program or server road (the default of vx_test)
#   gui     widgets on the offscreen platform (the default of vx_qt_test)
#   road    the whole program, the program's own executables or the reference server, end to end
#   stress  many threads, processes or requests at once, or processes killed on purpose
#   postgresql  tests of the above once more with the reference server on PostgreSQL (vx_postgresql_test)
set(VX_TEST_LABELS unit gui road stress postgresql)
function(vx_check_test_labels name)
  if(NOT ARGN)
    message(FATAL_ERROR "Test ${name} needs one label of: ${VX_TEST_LABELS}")
  endif()
  foreach(label ${ARGN})
    if(NOT label IN_LIST VX_TEST_LABELS)
      message(FATAL_ERROR "Test ${name}: unknown label '${label}' (known: ${VX_TEST_LABELS})")
    endif()
  endforeach()
endfunction()

# One GoogleTest executable of the tests' folder (tests/), from aSources or <name>.cpp; with WIDGETS it
# runs with a QApplication on the offscreen platform (main() of tests/VxScreenTestKit) and has the
# helpers of tests/VxWidgetTestKit, else it takes GoogleTest's own main().
function(vx_add_test_program name widgets sources libs)
  if(NOT sources)
    set(sources ${name}.cpp)
  endif()
  vx_require(${libs})
  if(widgets)
    vx_require(Qt6::Widgets Qt6::Test)
  endif()
  add_executable(${name} ${sources})
  if(widgets)
    target_link_libraries(${name} PRIVATE ${libs} VxQtTestMain VxWidgetTestKit Qt6::Widgets Qt6::Test GTest::gtest
                          GTest::gmock Threads::Threads)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(${name} PRIVATE ${libs} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  endif()
  target_compile_definitions(${name} PRIVATE
    VX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  vx_warnings(${name})
  vx_test_sanitizer_options(${name})
endfunction()

# A test program registered with CTest (vx_test, vx_qt_test), with aDefaultLabel unless LABELS says
# otherwise.
function(vx_add_test name widgets default_label)
  cmake_parse_arguments(T "" "TIMEOUT" "LIBS;SOURCES;LABELS" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS ${default_label})
  endif()
  vx_check_test_labels(${name} ${T_LABELS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  vx_add_test_program(${name} ${widgets} "${T_SOURCES}" "${T_LIBS}")
  set_property(GLOBAL APPEND PROPERTY VX_ALL_TESTS ${name})
  set(environment "")
  if(widgets)
    set(environment ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${T_TIMEOUT} ${environment} LABELS "${T_LABELS}"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# vx_test(<name> SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s]): one GoogleTest executable (label unit
# unless LABELS says otherwise).
function(vx_test name)
  vx_add_test(${name} OFF unit ${ARGN})
endfunction()

# vx_qt_test(<name> SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s]): one GoogleTest executable of Qt
# widgets, run with a QApplication on the offscreen platform (main() of tests/VxScreenTestKit), with the
# helpers of tests/VxWidgetTestKit (label gui unless LABELS says otherwise).
function(vx_qt_test name)
  vx_add_test(${name} ON gui ${ARGN})
endfunction()

# vx_postgresql_test(<name> [WIDGETS] [TIMEOUT s]): the tests of a test program once more with the
# reference server's database on PostgreSQL (label postgresql, names "postgresql:..."; skipped without
# VX_TEST_DATABASE_URL: tests/refserver/VxRefServerKit.h); WIDGETS for a program of vx_qt_test.
function(vx_postgresql_test name)
  cmake_parse_arguments(P "WIDGETS" "TIMEOUT" "" ${ARGN})
  if(NOT P_TIMEOUT)
    set(P_TIMEOUT 300)
  endif()
  # (One value per property: a list would not reach the tests whole.)
  set(widgets "")
  if(P_WIDGETS)
    set(widgets ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "postgresql:"
    PROPERTIES TIMEOUT ${P_TIMEOUT} LABELS postgresql ENVIRONMENT "VX_TEST_DATABASE=postgresql" ${widgets}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# vx_picture_writer(<name> [WIDGETS] SOURCES ... LIBS ...): a program that draws pictures for docs/images
# (dialogs, popups, lists, avatars, on the offscreen platform) into the folder VX_PICTURE_DIR names,
# written with GoogleTest like the tests beside it but no test: the build compiles it, and the target
# "pictures" runs every writer into docs/images (cmake --build build --target pictures).
function(vx_picture_writer name)
  cmake_parse_arguments(W "WIDGETS" "" "LIBS;SOURCES" ${ARGN})
  vx_add_test_program(${name} ${W_WIDGETS} "${W_SOURCES}" "${W_LIBS}")
  set_property(GLOBAL APPEND PROPERTY VX_PICTURE_WRITERS ${name})
endfunction()

# The target "pictures": every picture writer, run into docs/images.
function(vx_add_pictures_target)
  get_property(writers GLOBAL PROPERTY VX_PICTURE_WRITERS)
  set(commands "")
  foreach(writer ${writers})
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
         VX_PICTURE_DIR=${CMAKE_SOURCE_DIR}/docs/images $<TARGET_FILE:${writer}> --gtest_brief=1)
  endforeach()
  add_custom_target(pictures ${commands} DEPENDS ${writers}
                    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                    COMMENT "Writing the pictures of the dialogs, popups and lists into docs/images" VERBATIM)
endfunction()

# vx_bench(<name> SOURCES ... LIBS ...): one Google Benchmark executable (not a test).
function(vx_bench name)
  cmake_parse_arguments(B "" "" "LIBS;SOURCES" ${ARGN})
  if(NOT B_SOURCES)
    set(B_SOURCES ${name}.cpp)
  endif()
  vx_require(${B_LIBS})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    VX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  vx_warnings(${name})
endfunction()

# The compile definitions, options and system include folders that a target takes from the libraries
# it links (their usage requirements, through every public link), into <prefix>_DEFINITIONS,
# <prefix>_OPTIONS and <prefix>_INCLUDES.
function(vx_usage_requirements target prefix)
  set(definitions "")
  set(options "")
  set(includes "")
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen "")
  while(pending)
    list(POP_FRONT pending library)
    if(NOT TARGET "${library}" OR library IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${library})
    get_target_property(aliased ${library} ALIASED_TARGET)
    if(aliased)
      list(APPEND pending ${aliased})
      continue()
    endif()
    foreach(property DEFINITIONS OPTIONS INCLUDES)
      if(property STREQUAL "INCLUDES")
        get_target_property(values ${library} INTERFACE_INCLUDE_DIRECTORIES)
      else()
        get_target_property(values ${library} INTERFACE_COMPILE_${property})
      endif()
      if(values)
        string(TOLOWER ${property} variable)
        list(APPEND ${variable} ${values})
      endif()
    endforeach()
    get_target_property(next ${library} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND pending ${next})
    endif()
  endwhile()
  foreach(variable definitions options includes)
    list(REMOVE_DUPLICATES ${variable})
  endforeach()
  set(${prefix}_DEFINITIONS ${definitions} PARENT_SCOPE)
  set(${prefix}_OPTIONS ${options} PARENT_SCOPE)
  set(${prefix}_INCLUDES ${includes} PARENT_SCOPE)
endfunction()

# The tests read the same test-framework (and, for widget tests, Qt) headers. The tests whose compiler
# flags agree share one precompiled header of them, made by a small target of exactly those flags: GCC
# takes a precompiled header only where every macro it was made with is defined alike, so that target
# leaves out the tests' own definitions (of this project, VX_*, and of the test folder, QT_TESTCASE_*),
# which those headers never read. A test whose flags differ after all gets a warning and reads the
# headers itself.
function(vx_share_test_headers)
  get_property(tests GLOBAL PROPERTY VX_ALL_TESTS)
  set(groups "")
  foreach(test ${tests})
    vx_usage_requirements(${test} usage)
    list(FILTER usage_DEFINITIONS EXCLUDE REGEX "^(VX_|QT_TESTCASE_)")
    get_target_property(own_options ${test} COMPILE_OPTIONS)
    set(key "${usage_DEFINITIONS}|${usage_OPTIONS}|${own_options}")
    string(MD5 group "${key}")
    if(NOT group IN_LIST groups)
      list(APPEND groups ${group})
      set(group_${group}_definitions "${usage_DEFINITIONS}")
      set(group_${group}_options "${usage_OPTIONS}")
      set(group_${group}_includes "${usage_INCLUDES}")
      set(group_${group}_own_options "${own_options}")
      set(group_${group}_tests "")
    endif()
    list(APPEND group_${group}_tests ${test})
  endforeach()
  set(index 0)
  foreach(group ${groups})
    list(LENGTH group_${group}_tests count)
    if(count LESS 2)
      continue()
    endif()
    math(EXPR index "${index} + 1")
    set(owner VxTestHeaders${index})
    set(source ${CMAKE_BINARY_DIR}/tests/${owner}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The owner of a precompiled header that tests share.\n")
    # Compiled as the test executables are (position-independent for an executable), never linked.
    add_library(${owner} OBJECT EXCLUDE_FROM_ALL ${source})
    set_target_properties(${owner} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_definitions(${owner} PRIVATE ${group_${group}_definitions})
    target_include_directories(${owner} SYSTEM PRIVATE ${group_${group}_includes})
    set_target_properties(${owner} PROPERTIES COMPILE_OPTIONS "-fPIE;${group_${group}_own_options};${group_${group}_options}")
    set(headers <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <map> <memory> <functional> <filesystem>)
    if("QT_WIDGETS_LIB" IN_LIST group_${group}_definitions)
      list(APPEND headers <QApplication> <QWidget> <QString> <QObject>)
    endif()
    target_precompile_headers(${owner} PRIVATE ${headers})
    foreach(test ${group_${group}_tests})
      target_precompile_headers(${test} REUSE_FROM ${owner})
      target_compile_options(${test} PRIVATE -Wno-error=invalid-pch)
    endforeach()
  endforeach()
endfunction()
