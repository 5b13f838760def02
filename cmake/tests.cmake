# The pack-writing library and the tests that the Linux build (CMakeLists.txt) and the Windows
# build (cmake/windows.cmake) both make, with the same warnings: the fixtures the tests share,
# the unit tests and the rules' tests. Needs cmake/gtest_suites.cmake.

# The pack-writing library: BMP sheets and archives, for the generator and the test fixtures.
function(vasul_add_pack_writer)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/packwriter/*.cpp)
  add_library(vasul_pack STATIC ${sources})
  target_include_directories(vasul_pack PUBLIC ${CMAKE_SOURCE_DIR}/tools)
  target_compile_options(vasul_pack PRIVATE ${VASUL_WARNINGS})
  target_link_libraries(vasul_pack PUBLIC vasul_core)
endfunction()

# A GoogleTest binary of SOURCES, linked with LINK, with tests/ to include from and the
# DEFINITIONS given.
function(vasul_add_test_binary target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;DEFINITIONS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE ${VASUL_WARNINGS} ${VASUL_TEST_OPTIONS})
  if(ARG_DEFINITIONS)
    target_compile_definitions(${target} PRIVATE ${ARG_DEFINITIONS})
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main)
endfunction()

# The fixtures shared by the unit and end-to-end tests (vasul_test_support: a small data pack
# and a stepped game), the unit tests (vasul_unit_tests) and the rules' tests
# (vasul_rules_tests), each registered with CTest under the label unit.
#   LEFT_OUT      unit tests this build leaves out, by name: "archive" for tests/unit/archive_test.cpp
#   SOURCES       more sources for the unit tests
#   LINK          more libraries for the unit tests
#   DEFINITIONS   compile definitions for the unit tests
#   SLOW_SUITES   the unit tests' suites that CTest starts first
function(vasul_add_unit_tests)
  cmake_parse_arguments(ARG "" "" "LEFT_OUT;SOURCES;LINK;DEFINITIONS;SLOW_SUITES" ${ARGN})
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  add_library(vasul_test_support STATIC ${support})
  target_include_directories(vasul_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(vasul_test_support PRIVATE ${VASUL_WARNINGS} ${VASUL_TEST_OPTIONS})
  target_link_libraries(vasul_test_support PUBLIC vasul_pack GTest::gtest)

  file(GLOB unit CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
  foreach(name IN LISTS ARG_LEFT_OUT)
    set(file ${CMAKE_SOURCE_DIR}/tests/unit/${name}_test.cpp)
    # A test renamed or removed must not leave a stale name behind.
    if(NOT file IN_LIST unit)
      message(FATAL_ERROR "No unit test tests/unit/${name}_test.cpp to leave out")
    endif()
    list(REMOVE_ITEM unit ${file})
  endforeach()
  vasul_add_test_binary(vasul_unit_tests SOURCES ${unit} ${ARG_SOURCES}
    LINK vasul_test_support ${ARG_LINK} DEFINITIONS ${ARG_DEFINITIONS})
  vasul_add_gtests(vasul_unit_tests unit SLOW_SUITES ${ARG_SLOW_SUITES})

  # The rules' tests build their states directly: no data pack, nothing but the rules.
  file(GLOB rules CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/rules/*.cpp)
  vasul_add_test_binary(vasul_rules_tests SOURCES ${rules} LINK vasul_rules)
  vasul_add_gtests(vasul_rules_tests unit)
endfunction()
