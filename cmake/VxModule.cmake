include(VxSubdirs)

set(VX_WARNING_FLAGS -Wall -Wextra -Werror -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GCC" OR CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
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
set(VX_TEST_LABELS unit gui road stress)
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

# vx_test(<name> SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s]): one GoogleTest executable (label unit
# unless LABELS says otherwise).
function(vx_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "LIBS;SOURCES;LABELS" ${ARGN})
  if(NOT T_SOURCES)
    set(T_SOURCES ${name}.cpp)
  endif()
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  vx_check_test_labels(${name} ${T_LABELS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    VX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  vx_warnings(${name})
  vx_test_sanitizer_options(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# vx_qt_test(<name> SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s]): one GoogleTest executable of Qt
# widgets, run with a QApplication on the offscreen platform (main() of tests/VxScreenTestKit), with the
# helpers of tests/VxWidgetTestKit (label gui unless LABELS says otherwise).
function(vx_qt_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "LIBS;SOURCES;LABELS" ${ARGN})
  if(NOT T_SOURCES)
    set(T_SOURCES ${name}.cpp)
  endif()
  if(NOT T_LABELS)
    set(T_LABELS gui)
  endif()
  vx_check_test_labels(${name} ${T_LABELS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} VxQtTestMain VxWidgetTestKit Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock
                        Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    VX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests AUTOMOC ON)
  vx_warnings(${name})
  vx_test_sanitizer_options(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${T_LABELS}"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# vx_bench(<name> SOURCES ... LIBS ...): one Google Benchmark executable (not a test).
function(vx_bench name)
  cmake_parse_arguments(B "" "" "LIBS;SOURCES" ${ARGN})
  if(NOT B_SOURCES)
    set(B_SOURCES ${name}.cpp)
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    VX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  vx_warnings(${name})
endfunction()
